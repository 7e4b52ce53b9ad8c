// The program's sounds on the sound device. A sound is played on the
// device's own clock; nothing here ever waits on the device. Where no device
// can be opened, the sound library is missing or the build had none of its
// headers, everything is silent.
#pragma once

#include <memory>
#include <span>

#include "screen/console.h"

namespace kemi::terminal {

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Plays the notes as square waves from now on, cutting what is left of
    // the sound before; silence after the last note.
    virtual void Play(std::span<const screen::Note> notes) = 0;
    // Cuts whatever still sounds.
    virtual void Silence() = 0;
};

// The sound device, or a silent one when quiet is set or no device opens.
std::unique_ptr<SoundDevice> OpenSoundDevice(bool quiet);

}  // namespace kemi::terminal

// The program's tones on the sound device. A tone lasts until the next tone
// or silence; nothing here ever waits on the device. Where no device can be
// opened (or the build has no audio library), everything is silent.
#pragma once

#include <memory>

namespace kemi::terminal {

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Starts a square-wave tone of the given frequency; 0 silences it.
    virtual void Tone(int hertz) = 0;
};

// The sound device, or a silent one when quiet is set or no device opens.
std::unique_ptr<SoundDevice> OpenSoundDevice(bool quiet);

}  // namespace kemi::terminal

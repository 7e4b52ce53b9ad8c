#include "terminal/sound.h"

namespace kemi::terminal {

namespace {
class SilentDevice : public SoundDevice {
public:
    void Tone(int) override {}
};
}  // namespace

std::unique_ptr<SoundDevice> OpenSoundDevice(bool) { return std::make_unique<SilentDevice>(); }

}  // namespace kemi::terminal

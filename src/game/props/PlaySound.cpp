#include "game/props/PlaySound.h"

#include "platform/audio/AudioSource.h"

namespace ty {

void PlaySound::Play() {
    if (_Source && !_Source->isPlaying()) _Source->Play();
}

}  // namespace ty

/*
 * Routes each sound request through play, which drops it while the switch is off. Box hits are the
 * exception: playHitBox only arms a countdown, and update, called once per frame, starts the sound
 * and runs the countdown down. The switch and the countdown are the only state, and init must load
 * the switch first because it starts as off.
 */
#include "game/services/AudioManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/UserDefault.h"

namespace {
const char* const HIT_BOX_FILE = "music/fangkuai.mp3";
}

AudioManager* AudioManager::getInstance() {
    static AudioManager instance;
    return &instance;
}

// A player who has never touched the switch has no stored value and gets sound on.
void AudioManager::init() {
    audioEnabled = engine::UserDefault::getInstance().getBoolForKey(KEY_AUDIO_ENABLED, true);
}

// The member changes first, so the next request already follows the new setting; the flush makes
// the choice survive the app being killed.
void AudioManager::setAudioEnabled(bool enabled) {
    audioEnabled = enabled;
    auto& store = engine::UserDefault::getInstance();
    store.setBoolForKey(KEY_AUDIO_ENABLED, enabled);
    store.flush();
}

void AudioManager::update() {
    if (!audioEnabled || hitBoxSoundCountdown <= 0) return;
    // The countdown goes 2, 1, 0: the frame that sees 2 plays the sound, and the next frame only
    // counts down. Hits arriving at 2 or 1 are dropped by playHitBox, so a burst of fifty hits in
    // one frame gives one sound.
    if (hitBoxSoundCountdown == 2) play(HIT_BOX_FILE, 1.0f);
    --hitBoxSoundCountdown;
}

// A request made while the switch is off is lost, not queued. Only the file and the volume differ
// between effects.
void AudioManager::play(const char* file, float volume) const {
    if (!audioEnabled) return;
    engine::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, volume);
}

void AudioManager::playHitBox() {
    if (audioEnabled && hitBoxSoundCountdown <= 0) hitBoxSoundCountdown = 2;
}

void AudioManager::playBreakBox() {
    play("music/hezibaoza.mp3", 1.0f);
}
void AudioManager::playNewBall() {
    // This effect and the hammer are mixed below full volume; the others play at 1.0.
    play("music/huodeqiu.mp3", 0.5f);
}
void AudioManager::playHitGold() {
    play("music/jinbi.mp3", 1.0f);
}
void AudioManager::playEmitBall() {
    play("music/faqiu.mp3", 1.0f);
}
void AudioManager::playNextRow() {
    play("music/shengji.mp3", 1.0f);
}
void AudioManager::playDeath() {
    play("music/siwang.mp3", 1.0f);
}
void AudioManager::playWarning() {
    play("music/warning.mp3", 1.0f);
}
void AudioManager::playHammer() {
    play("music/daoju_chuizi.mp3", 0.7f);
}
void AudioManager::playRollback() {
    play("music/daoju_houtui.mp3", 1.0f);
}
void AudioManager::playGift() {
    play("music/gift.mp3", 1.0f);
}
void AudioManager::playGiftOpen() {
    play("music/giftOpen.mp3", 1.0f);
}
void AudioManager::playGiftClick() {
    play("music/giftClick.mp3", 1.0f);
}
void AudioManager::playLottery() {
    play("music/zhuanpan_chuxian.mp3", 1.0f);
}
void AudioManager::playLotteryStart() {
    play("music/zhuanpan_chang.mp3", 1.0f);
}
void AudioManager::playLotteryPoint() {
    play("music/zhuanpan_zhizhen.mp3", 1.0f);
}
void AudioManager::playLotteryStop() {
    play("music/zhuanpan_jiangli.mp3", 1.0f);
}
void AudioManager::playGetGold() {
    play("music/getgold.mp3", 1.0f);
}
void AudioManager::playBuySuccess() {
    play("music/buySuccess.mp3", 1.0f);
}
void AudioManager::playApplause() {
    play("music/applause.mp3", 1.0f);
}
void AudioManager::playClick() {
    play("music/anniuyin.mp3", 1.0f);
}
void AudioManager::playLoginTips() {
    play("music/loginTips.mp3", 1.0f);
}
void AudioManager::playCardLotteryCount() {
    play("music/cardlotterycount.mp3", 1.0f);
}
void AudioManager::playCardLotteryStop() {
    play("music/cardlotterystop.mp3", 1.0f);
}
void AudioManager::playGiftScale() {
    play("music/yin-6.mp3", 1.0f);
}

#pragma once
// Plays every sound of the game: one-shot effects named by operation, under the player's sound
// switch (persisted as "AUDIO_ENABLED"). The box-hit sound, which a volley can trigger many times
// per frame, is throttled to one every second frame.

class AudioManager {
  public:
    static constexpr const char* KEY_AUDIO_ENABLED = "AUDIO_ENABLED";

    static AudioManager* getInstance();

    // Reads the switch; nothing sounds before this has run.
    void init();
    // Writes the switch at once; sounds already playing go on to their end.
    void setAudioEnabled(bool enabled);
    bool isAudioEnabled() const { return audioEnabled; }
    // The per-frame step of the box-hit throttle.
    void update();

    void playHitBox();
    void playBreakBox();
    void playNewBall();
    void playHitGold();
    void playEmitBall();
    void playNextRow();
    void playDeath();
    void playWarning();
    void playHammer();
    void playRollback();
    void playGift();
    void playGiftOpen();
    void playGiftClick();
    void playLottery();
    void playLotteryStart();
    void playLotteryPoint();
    void playLotteryStop();
    void playGetGold();
    void playBuySuccess();
    void playApplause();
    void playClick();
    void playLoginTips();
    void playCardLotteryCount();
    void playCardLotteryStop();
    void playGiftScale();

    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

  private:
    AudioManager() = default;
    void play(const char* file, float volume) const;

    int hitBoxSoundCountdown = 0;
    bool audioEnabled = false;
};

#pragma once
// A running scene with a plain full-screen view to show the battle dialogs on, over the
// player-state fixture (fake host, scratch store, manual clock in UTC), with the game's own
// layouts and pictures, and the sounds recorded.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Ref.h"
#include "game/framework/BaseDialog.h"
#include "game/framework/BaseLayout.h"
#include "game/framework/BaseScene.h"
#include "support/state/PlayerStateFixture.h"

namespace testsupport {

// The view the dialogs are shown on; it takes the back key only as its base does.
class HostLayout : public BaseLayout {
  public:
    std::string getViewName() const override { return "HostLayout"; }
};

class DialogFixture : public PlayerStateFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the dialog as an opener does (create, init, autorelease), lets `prepare` set its
    // callback, shows it on the host view and lets its open animation finish.
    template <class D, class Prepare>
    D* show(Prepare prepare) {
        D* dialog = engine::createAutoreleased<D>();
        if (dialog == nullptr) return nullptr;
        prepare(dialog);
        hostView->showDialog(dialog);
        runFrames(OPEN_FRAMES);
        return dialog;
    }
    template <class D>
    D* show() {
        return show<D>([](D*) {});
    }

    // A tap on the centre of a node, or at a point of the design canvas.
    void tapNode(const engine::Node* node);
    void tap(const engine::Vec2& point);
    void backKey();
    // Whether the dialog is still on the host view's dialog stack.
    bool isOnStack(const BaseDialog* dialog) const;
    // The names of the dialogs on the host view's stack, oldest first.
    std::vector<std::string> stackNames() const;
    // The sound files played since the last clear, in order.
    std::vector<std::string> sounds() const;
    void clearSounds() { recorder->clear(); }
    // Sets the local time zone (a POSIX TZ text such as "UTC0" or "IST-5:30").
    static void setTimeZone(const char* tz);

    static constexpr int OPEN_FRAMES = 20;
    static constexpr const char* CLICK = "music/anniuyin.mp3";

    BaseScene* base = nullptr;
    HostLayout* hostView = nullptr;
    std::shared_ptr<engine::RecordingAudioBackend> recorder =
        std::make_shared<engine::RecordingAudioBackend>();

  private:
    std::shared_ptr<engine::AudioBackend> previousAudio;
    std::string previousTz;
    bool hadTz = false;
};

}  // namespace testsupport

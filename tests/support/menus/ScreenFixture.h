#pragma once
// The menus, shop, offers and lottery as a player meets them: the game's built resources (real
// layouts, pictures, armatures and configuration), the player state over the fake host, sound
// recorded, the store page answering as told, and a running scene with a plain full-screen view
// on which dialogs are shown.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/RefPtr.h"
#include "game/framework/BaseLayout.h"
#include "game/framework/BaseScene.h"
#include "support/state/PlayerStateFixture.h"

namespace testsupport {

// A full-screen view with nothing on it, to show dialogs over.
class HostView : public BaseLayout {
  public:
    static HostView* make();
    std::string getViewName() const override { return "HostView"; }
};

class ScreenFixture : public PlayerStateFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Pushes a scene and runs two frames, so that its first view is attached and entered.
    void enterScene(BaseScene* scene);
    // A BaseScene holding a HostView, entered (built on first use).
    HostView* hostView();
    BaseScene* hostScene() const { return host_scene; }

    // Shows a dialog (already initialised) on the host view.
    template <class D>
    D* showOnHost(D* dialog) {
        // Building the host view runs frames, which would drain a fresh dialog away.
        engine::RefPtr<D> keep(dialog);
        if (dialog != nullptr) hostView()->showDialog(dialog);
        return dialog;
    }

    // A tap (began then ended) at a design point, or at the centre of a node on screen.
    void tap(const engine::Vec2& point);
    void tapNode(const engine::Node* node);
    // A drag from one point to another over a number of frames, released at the end.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int frames);
    void backKey();
    // Runs frames until the condition holds (true) or the limit passes (false).
    template <class F>
    bool runUntil(F condition, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            runFrames(1);
        }
        return condition();
    }

    // How often a sound file played since the last clearSounds().
    size_t plays(const std::string& file) const;
    size_t clicks() const { return plays("music/anniuyin.mp3"); }
    void clearSounds() { sounds->clear(); }

    // The first node of that name below `from` (depth first), or null.
    static engine::Node* findByName(engine::Node* from, const std::string& name);
    // The dialogs open on the host view.
    size_t openDialogs() { return hostView()->getDialogs().size(); }

    // What the host's store page answers.
    bool storePageOpens = true;
    int storePageCalls = 0;

    std::shared_ptr<engine::RecordingAudioBackend> sounds = std::make_shared<engine::RecordingAudioBackend>();

  private:
    std::shared_ptr<engine::AudioBackend> previousAudio;
    BaseScene* host_scene = nullptr;
    HostView* host_view = nullptr;
};

}  // namespace testsupport

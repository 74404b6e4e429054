#pragma once
// An armature on screen: a node that draws the slots of one armature of a loaded skeleton, posed
// by its animation. Built by ArmatureFactory::buildArmatureDisplay (formats and rules there).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class ArmatureDisplay : public Node {
  public:
    // The picture a slot's display draws, resolved from the atlases when the armature is built.
    struct ResolvedImage {
        RefPtr<Texture2D> texture;  // null: the region is missing, nothing is drawn
        Rect rect;                  // pixels of the texture
        Size size;                  // points on screen
    };
    using ResolvedSlots = std::vector<std::vector<ResolvedImage>>;  // [slot][display]

    static ArmatureDisplay* create(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData* armature,
                                   ResolvedSlots images);

    ArmatureAnimation* getAnimation() { return &_animation; }
    const ArmatureAnimation* getAnimation() const { return &_animation; }
    const std::string& getArmatureName() const { return _armature->name; }
    const ArmatureData& getArmatureData() const { return *_armature; }

    // Completion: called with the name of the animation that completed, once per completed
    // play (looping plays never complete). A listener may remove the armature from its parent,
    // play another animation or change the listeners; listeners removed while the event is
    // delivered are skipped. Answers an id for removeCompleteListener.
    using CompleteListener = std::function<void(const std::string& animationName)>;
    int addCompleteListener(CompleteListener listener);
    void removeCompleteListener(int id);
    void removeAllCompleteListeners();

    // The current pose: a bone's transform relative to its parent, a slot's alpha and display.
    BoneTransform getBonePose(const std::string& boneName) const;
    float getSlotAlpha(const std::string& slotName) const;
    int getSlotDisplayIndex(const std::string& slotName) const;

    void onEnter() override;
    // Stops the node's actions and timers like any node, and cancels the completion of the
    // animation that runs: it plays on to its end, but no listener hears of it (so nothing a
    // listener would start then happens). The listeners stay: an animation played after the
    // clean-up runs and completes as usual.
    void cleanup() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    ~ArmatureDisplay() override;

  private:
    friend class ArmatureAnimation;
    ArmatureDisplay(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData* armature,
                    ResolvedSlots images);
    void animationStarted();
    void applyPose();
    void ensureTicking();
    void dispatchComplete(const std::string& animationName);

    std::shared_ptr<const SkeletonData> _skeleton;
    const ArmatureData* _armature;
    ResolvedSlots _images;
    ArmatureAnimation _animation;
    std::vector<BoneTransform> _bonePose;
    std::vector<AffineTransform> _boneWorld;  // armature space, refreshed each draw
    std::vector<float> _slotAlpha;
    std::vector<int> _slotDisplay;
    std::vector<std::pair<int, CompleteListener>> _listeners;
    int _nextListenerId = 1;
    bool _completionCancelled = false;  // by a clean-up, until the next play
};

}  // namespace engine

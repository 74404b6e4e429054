#pragma once
// Which pairs of bodies collide and which are reported to contact listeners, from their
// category, contact-test and collision masks and their group.

namespace engine {

struct PairFilter {
    int category = -1;
    int contactTest = 0;
    int collision = -1;
    int group = 0;
};

// Equal positive groups always collide, equal negative groups never; otherwise each body's
// category must meet the other's collision mask.
bool pairCollides(const PairFilter& a, const PairFilter& b);
// Each body's category must meet the other's contact-test mask; equal negative groups are
// never reported.
bool pairIsReported(const PairFilter& a, const PairFilter& b);

}  // namespace engine

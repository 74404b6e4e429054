/*
 * Decides from groups and bit masks whether two bodies collide and whether their contact is
 * reported, with groups looked at first.
 */
#include "engine/physics/PairRules.h"

namespace engine {

namespace {
// Group 0 means no group: two such bodies go on to the masks.
bool sameGroup(const PairFilter& a, const PairFilter& b) {
    return a.group != 0 && a.group == b.group;
}
}  // namespace

bool pairCollides(const PairFilter& a, const PairFilter& b) {
    if (sameGroup(a, b)) return a.group > 0;
    return (a.category & b.collision) != 0 && (b.category & a.collision) != 0;
}

bool pairIsReported(const PairFilter& a, const PairFilter& b) {
    if (sameGroup(a, b) && a.group < 0) return false;
    return (a.category & b.contactTest) != 0 && (b.category & a.contactTest) != 0;
}

}  // namespace engine

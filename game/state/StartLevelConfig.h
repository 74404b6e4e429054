#pragma once
// One triumph milestone: reaching its level makes later battles start at its ball count.

#include <string>
#include <utility>

class StartLevelConfig {
  public:
    StartLevelConfig(int id, int level, int balls, std::string firstAnim, std::string notFirstAnim)
        : id(id),
          level(level),
          balls(balls),
          firstAnim(std::move(firstAnim)),
          notFirstAnim(std::move(notFirstAnim)) {}

    int getId() const { return id; }
    int getLevel() const { return level; }
    // The start level that new battles get once the milestone is earned.
    int getBalls() const { return balls; }
    const std::string& getFirstAnim() const { return firstAnim; }
    const std::string& getNotFirstAnim() const { return notFirstAnim; }

  private:
    int id;
    int level;
    int balls;
    std::string firstAnim;
    std::string notFirstAnim;
};

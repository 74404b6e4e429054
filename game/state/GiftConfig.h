#pragma once
// One level gift: given when the row counter reaches its level.

class GiftConfig {
  public:
    // Gift types.
    static constexpr int GIFT_NONE = 0;
    static constexpr int GIFT_ROLLBACK = 1;
    static constexpr int GIFT_REFLECTION = 2;

    GiftConfig(int id, int level, int giftType, int giftNumber, int gold, int adds, int multiple)
        : id(id),
          level(level),
          giftType(giftType),
          giftNumber(giftNumber),
          gold(gold),
          adds(adds),
          multiple(multiple) {}

    int getId() const { return id; }
    int getLevel() const { return level; }
    int getGiftType() const { return giftType; }
    int getGiftNumber() const { return giftNumber; }
    int getGold() const { return gold; }
    // How the gift's dialog offers its ad.
    int getAdds() const { return adds; }
    // Gold multiplier of a doubled gift after more than two declined doublings.
    int getMultiple() const { return multiple; }

  private:
    int id;
    int level;
    int giftType;
    int giftNumber;
    int gold;
    int adds;
    int multiple;
};

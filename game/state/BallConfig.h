#pragma once
// One ball skin of the skin table: what the shop lists and the battle draws.

#include <string>
#include <utility>

class BallConfig {
  public:
    BallConfig(std::string id, std::string name, std::string icon, std::string particle, int price)
        : id(std::move(id)),
          name(std::move(name)),
          icon(std::move(icon)),
          particle(std::move(particle)),
          price(price) {}

    const std::string& getId() const { return id; }
    const std::string& getName() const { return name; }
    const std::string& getIcon() const { return icon; }
    const std::string& getParticle() const { return particle; }
    // Gold; 0 means owned from the start.
    int getPrice() const { return price; }

  private:
    std::string id;
    std::string name;
    std::string icon;
    std::string particle;
    int price;
};

#pragma once
// The driving figures of the garage's carts, read from their records in
// scenes/layout/carts.json, so test carts drive as the game's do.

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace sc::testing {

/// Cart `cart`'s "driving" (0..6): the Vehicle fields it drives with.
inline nlohmann::json garageDriving(int cart) {
  static const nlohmann::json carts = [] {
    std::string path = std::string(SANTA_SOURCE_DIR) + "/scenes/layout/carts.json";
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true).at("carts");
  }();
  if (cart < 0 || cart >= static_cast<int>(carts.size()))
    throw std::out_of_range("garageDriving: no cart " + std::to_string(cart));
  return carts[static_cast<size_t>(cart)].at("driving");
}

}  // namespace sc::testing

// Santa Cart: starts the game in a window, or headless for the test driver.
#include <iostream>

#include "app/CommandLine.hpp"
#include "app/Host.hpp"

int main(int argc, char** argv) {
  sc::HostOptions options;
  if (auto stop = sc::parseCommandLine(argc, argv, options)) return *stop;
  try {
    sc::Host host(options);
    return host.run();
  } catch (const std::exception& e) {
    std::cerr << "santa-cart: " << e.what() << "\n";
    return 1;
  }
}

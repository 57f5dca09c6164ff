// Santa Cart in a browser tab: the page's query is the command line (page.js),
// the game's files are packed under /game and the data folder is the
// browser's persistent storage. The host lives on after main() returns: the
// page's animation frames run it. A start that fails is shown on the page.
#include <iostream>

#include "app/CommandLine.hpp"
#include "app/Host.hpp"
#include "engine/web/BrowserPage.hpp"

int main(int argc, char** argv) {
  sc::HostOptions options;
  if (auto stop = sc::parseCommandLine(argc, argv, options)) {
    if (*stop != 0) sc::web::showStartFailure(*stop);
    return *stop;
  }
  options.headless = false;
  options.gles = true;  // WebGL 2 is OpenGL ES 3.0
  options.assetsDir = options.assetsDir.empty() ? "/game" : options.assetsDir;
  options.dataDir = options.dataDir.empty() ? "/persist" : options.dataDir;
  // The window is the canvas as the page lays it out; the game's own size requests do not apply.
  sc::web::canvasSize(options.width, options.height);
  options.sizeChosen = true;
  int status = 1;
  try {
    static sc::Host* host = new sc::Host(options);
    status = host->run();
  } catch (const std::exception& e) {
    std::cerr << "santa-cart: " << e.what() << "\n";
  }
  if (status != 0) sc::web::showStartFailure(status);
  return status;
}

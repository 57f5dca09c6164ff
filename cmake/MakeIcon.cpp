// Draws the app icon at the sizes asked for: santa-cart-icon DIR SIZE... [--ico SIZE...]
// Each SIZE before --ico is DIR/santa-cart-SIZE.png; the sizes after it are the pictures of
// DIR/favicon.ico (PNG-compressed entries, which every current browser reads).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/ProceduralTextures.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

std::vector<unsigned char> pngOf(int size) {
  sc::RgbaImage img = sc::makeTexture("appicon", size);
  std::vector<unsigned char> out;
  stbi_write_png_to_func(
      [](void* context, void* data, int n) {
        // The writer may hand over the PNG in several pieces, so each one is appended to the
        // vector passed as context.
        auto* bytes = static_cast<std::vector<unsigned char>*>(context);
        bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + n);
      },
      &out, img.width, img.height, 4, img.rgba.data(), img.width * 4);
  return out;
}

// Icon files store numbers low byte first: 0x1234 is written as 34 12.
void put16(std::vector<unsigned char>& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v & 0xff));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

void put32(std::vector<unsigned char>& b, uint32_t v) {
  // The low half goes first for the same reason, so 0x00012345 becomes 45 23 01 00.
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}

// An icon file: its header, one directory entry per picture, then the pictures as PNG.
std::vector<unsigned char> icoOf(const std::vector<int>& sizes) {
  std::vector<std::vector<unsigned char>> pngs;
  // The pictures are encoded before the directory is written, because each entry holds its
  // picture's length and offset.
  for (int s : sizes) pngs.push_back(pngOf(s));
  std::vector<unsigned char> out;
  put16(out, 0);
  put16(out, 1);  // an icon
  put16(out, static_cast<unsigned>(sizes.size()));
  // The first picture follows the 6-byte header and the 16-byte entries: with two sizes it starts
  // at 6 + 32 = 38, and the second at 38 plus the first one's length.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    out.push_back(static_cast<unsigned char>(sizes[i] >= 256 ? 0 : sizes[i]));  // 0 stands for 256
    out.push_back(static_cast<unsigned char>(sizes[i] >= 256 ? 0 : sizes[i]));
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);   // colour planes
    put16(out, 32);  // bits per pixel
    put32(out, static_cast<uint32_t>(pngs[i].size()));
    put32(out, offset);
    offset += static_cast<uint32_t>(pngs[i].size());
  }
  // The pictures must follow in the order of their entries, or the offsets would point at the
  // wrong ones.
  for (auto& p : pngs) out.insert(out.end(), p.begin(), p.end());
  return out;
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // Empty data counts as a failure, though by now the file has been created or cut to nothing.
  bool ok = !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the test so that the file is closed even after a failed write. Its
  // result counts too, since buffered bytes may fail to reach the disk only then.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DIR SIZE... [--ico SIZE...]\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  std::vector<int> pngs, ico;
  bool inIco = false;
  // All sizes are checked before anything is drawn or written, so a bad one leaves no files
  // behind.
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "--ico") {
      // The switch is never turned back, so every later size belongs to the icon file.
      inIco = true;
      continue;
    }
    int size = std::atoi(argv[i]);
    // atoi gives 0 for text that is not a number, which the lower bound refuses. Icon pictures
    // stop at 256, the largest size a directory entry's single byte can stand for.
    if (size < 16 || size > 1024 || (inIco && size > 256)) {
      std::fprintf(stderr, "%s: size '%s' must lie in 16..%d\n", argv[0], argv[i], inIco ? 256 : 1024);
      return 2;
    }
    (inIco ? ico : pngs).push_back(size);
  }
  for (int size : pngs) {
    std::string path = dir + "/santa-cart-" + std::to_string(size) + ".png";
    // A failure ends the run with 1, as against 2 for bad arguments; pictures already written
    // stay.
    if (!writeFile(path, pngOf(size))) {
      std::fprintf(stderr, "%s: cannot write '%s'\n", argv[0], path.c_str());
      return 1;
    }
  }
  if (!ico.empty() && !writeFile(dir + "/favicon.ico", icoOf(ico))) {
    std::fprintf(stderr, "%s: cannot write '%s/favicon.ico'\n", argv[0], dir.c_str());
    return 1;
  }
  return 0;
}

/*
 * Draws the charts of a stage set into an in-memory RGB raster and turns such a raster into PNG
 * bytes. PlotStages first scans the made stages for the ranges, so the panels share one horizontal
 * scale, then draws the empty panels and lays the curves over them; that order matters because
 * later pixels overwrite earlier ones. Lines, boxes and text end up in Picture::Set, which clips
 * at the borders, so callers may draw partly off the page. EncodePng needs nothing from the plot
 * and works on any Picture with pixels.
 */
#include "tools/stagegen/Plot.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "tools/stagegen/StageMaker.h"

namespace tools {
namespace {

// Colours are packed as 0xRRGGBB, the layout that Picture::Set splits and Picture::At rebuilds.
constexpr uint32_t kWhite = 0xFFFFFF, kInk = 0x202020, kGrid = 0xDDDDDD;
constexpr uint32_t kWin = 0x2E7D32, kTarget = 0x9E9E9E, kBalls = 0x1565C0, kPoints = 0xC62828;
constexpr uint32_t kRest = 0xF9A825;

// 3 × 5 glyphs, each row three bits (high bit left).
struct Glyph {
  char c;
  std::array<uint8_t, 5> rows;
};
// 'A' is {2, 5, 7, 5, 5}, in bits 010, 101, 111, 101, 101: a peak, two sides, the bar and two
// legs.
constexpr Glyph kFont[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {7, 4, 4, 4, 7}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {7, 4, 5, 5, 7}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 7}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {7, 5, 5, 5, 7}}, {'P', {7, 5, 7, 4, 4}}, {'Q', {7, 5, 5, 7, 1}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {7, 4, 7, 1, 7}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'%', {5, 1, 2, 4, 5}}, {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {'(', {1, 2, 2, 2, 1}},
    {')', {4, 2, 2, 2, 4}}, {'/', {1, 1, 2, 4, 4}}, {':', {0, 2, 0, 2, 0}}, {',', {0, 0, 0, 2, 4}},
};

// Lower case shares the capitals' glyphs. Null means no glyph, as for a space, and Print then
// leaves an empty cell.
const Glyph* GlyphOf(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const Glyph& g : kFont)
    if (g.c == c) return &g;
  return nullptr;
}

// Highest byte first, as PNG wants its integers: 1400 becomes 00 00 05 78.
void PutU32(std::string& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
}

// The length counts the data alone, while the checksum covers type and data together, hence the
// joined body. The type must have four characters.
void Chunk(std::string& out, const char* type, const std::string& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  PutU32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                          static_cast<uInt>(body.size()))));
}

// A panel: the box, the grid and the value axis of one measure over the stage numbers.
struct Panel {
  int left, top, width, height;
  double lo, hi;    // value range
  int first, last;  // stage numbers

  // The first stage lands on the left edge and the last on the right edge, left + width - 1. The
  // span is at least 1, so a single stage does not divide by zero.
  int X(double stage) const {
    const double span = std::max(1, last - first);
    return left + static_cast<int>(std::lround((stage - first) / span * (width - 1)));
  }
  // Rows grow downwards, so the value is flipped: in a panel with top 70, height 250 and range 0.5
  // to 1, 0.75 gives 319 - 125 = 194. Values outside the range are held on the nearest edge.
  int Y(double v) const {
    const double t = hi > lo ? (v - lo) / (hi - lo) : 0;
    return top + height - 1 - static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * (height - 1)));
  }
};

std::string Number(double v) {
  char buf[32];
  // Tick values are built by repeated adding, so a whole number may be off by a tiny rounding
  // error and still prints without decimals.
  if (std::fabs(v - std::round(v)) < 1e-9)
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// A round step for about `ticks` divisions of the span.
double Step(double span, int ticks) {
  const double raw = span / ticks;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * p) return m * p;
  return 10 * p;
}

void DrawPanel(Picture& pic, const Panel& p, const std::string& title, bool percent) {
  pic.Fill(p.left, p.top, p.left + p.width - 1, p.top + p.height - 1, kWhite);
  const double step = Step(p.hi - p.lo, 5);
  // Starts at the first multiple of the step not below lo. The small slack keeps the top line when
  // the summed steps overshoot hi slightly.
  for (double v = std::ceil(p.lo / step) * step; v <= p.hi + 1e-9; v += step) {
    const int y = p.Y(v);
    pic.Line(p.left, y, p.left + p.width - 1, y, kGrid);
    const std::string label = percent ? Number(v * 100) + "%" : Number(v);
    // A character advances 8 pixels at the default scale, so labels of different lengths end at
    // the same column left of the axis.
    pic.Print(p.left - 8 - static_cast<int>(label.size()) * 8, y - 5, label, kInk);
  }
  const double xstep = Step(p.last - p.first, 10);
  for (double s = std::ceil(p.first / xstep) * xstep; s <= p.last; s += xstep) {
    const int x = p.X(s);
    pic.Line(x, p.top, x, p.top + p.height - 1, kGrid);
    pic.Line(x, p.top + p.height, x, p.top + p.height + 4, kInk);
    const std::string label = Number(s);
    // Half the advance per character centres the label under its tick.
    pic.Print(x - static_cast<int>(label.size()) * 4, p.top + p.height + 8, label, kInk);
  }
  // The axes come after the grid, which would otherwise paint over them where a grid line falls on
  // an edge.
  pic.Line(p.left, p.top, p.left, p.top + p.height - 1, kInk);
  pic.Line(p.left, p.top + p.height - 1, p.left + p.width - 1, p.top + p.height - 1, kInk);
  pic.Print(p.left, p.top - 20, title, kInk);
}

void Series(Picture& pic, const Panel& p, const std::vector<MadeStage>& stages,
            const std::function<double(const MadeStage&)>& value, uint32_t color, bool dots) {
  int px = 0, py = 0;
  bool first = true;
  for (const MadeStage& s : stages) {
    // Stages that were not made have no measurements; the curve joins their neighbours directly.
    if (!s.made) continue;
    const int x = p.X(s.curve.stage), y = p.Y(value(s));
    if (!first) pic.Line(px, py, x, y, color);
    if (dots) pic.Fill(x - 1, y - 1, x + 1, y + 1, s.curve.rest ? kRest : color);
    px = x;
    py = y;
    first = false;
  }
}

}  // namespace

// Filling every byte with 0xF4 gives a light grey page, against which the white panels stand out.
Picture::Picture(int w, int h)
    : width(w), height(h), rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0xF4) {}

void Picture::Set(int x, int y, uint32_t c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p =
      &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
  p[0] = static_cast<uint8_t>(c >> 16);
  p[1] = static_cast<uint8_t>(c >> 8);
  p[2] = static_cast<uint8_t>(c);
}

// Outside the picture this gives 0, which cannot be told from a black pixel.
uint32_t Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const uint8_t* p =
      &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
  return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

// Both corners are inclusive, and the loops are cut to the picture first. Reversed corners draw
// nothing.
void Picture::Fill(int x0, int y0, int x1, int y1, uint32_t c) {
  for (int y = std::max(0, y0); y <= std::min(height - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(width - 1, x1); ++x) Set(x, y, c);
}

// Bresenham's line for every direction, both ends included; dy is kept negative so one error term
// serves both axes. From (0, 0) to (3, 1) it sets (0, 0), (1, 0), (2, 1) and (3, 1).
void Picture::Line(int x0, int y0, int x1, int y1, uint32_t c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) return;
    // Taken once per pixel, because the x step changes err and the y test must still see the old
    // value.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Picture::Print(int x, int y, const std::string& text, uint32_t c, int scale) {
  for (char ch : text) {
    if (const Glyph* g = GlyphOf(ch))
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (g->rows[static_cast<size_t>(row)] & (4 >> col))
            Fill(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                 y + row * scale + scale - 1, c);
    // Three columns and one of space, also for characters without a glyph.
    x += 4 * scale;
  }
}

// Returns an empty string when zlib fails. Each row is preceded by its filter byte, so 1400 x 1000
// pixels make 4,201,000 bytes before packing.
std::string EncodePng(const Picture& pic) {
  std::string raw;
  raw.reserve(static_cast<size_t>(pic.height) * (static_cast<size_t>(pic.width) * 3 + 1));
  for (int y = 0; y < pic.height; ++y) {
    raw.push_back(0);  // no filter
    raw.append(reinterpret_cast<const char*>(&pic.rgb[static_cast<size_t>(y) * pic.width * 3]),
               static_cast<size_t>(pic.width) * 3);
  }
  // The worst-case size; compress2 overwrites it with the real one, to which the buffer is then
  // cut.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                9) != Z_OK)
    return {};
  packed.resize(size);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutU32(header, static_cast<uint32_t>(pic.width));
  PutU32(header, static_cast<uint32_t>(pic.height));
  // The explicit length is needed because the text contains zero bytes, at which a plain
  // conversion would stop.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, deflate, no filter, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", "");
  return png;
}

Picture PlotStages(const std::vector<MadeStage>& stages) {
  Picture pic(1400, 1000);
  // These defaults keep the ranges above zero when no stage was made; the first made stage
  // replaces the stage numbers.
  int first = 0, last = 1, maxBall = 1, maxPoint = 1;
  bool any = false;
  for (const MadeStage& s : stages) {
    if (!s.made) continue;
    first = any ? std::min(first, s.curve.stage) : s.curve.stage;
    last = any ? std::max(last, s.curve.stage) : s.curve.stage;
    maxBall = std::max(maxBall, s.maxBall);
    maxPoint = std::max(maxPoint, s.maxPoint);
    any = true;
  }
  pic.Print(90, 14,
            "STAGES " + std::to_string(first) + "-" + std::to_string(last) +
                ": MEASURED BOT WIN RATE, BALL COUNT AND SCORE TARGET BY STAGE",
            kInk, 3);
  const int left = 110, width = 1260, height = 250;
  // The scale begins at 0.5, so a lower win rate is drawn on the bottom edge.
  const Panel win{left, 70, width, height, 0.5, 1, first, last};
  const Panel balls{left, 380, width, height, 0, static_cast<double>(maxBall), first, last};
  const Panel points{left, 690, width, height, 0, static_cast<double>(maxPoint), first, last};
  DrawPanel(pic, win, "WIN RATE (GREEN) AND WIN SHARE ASKED (GREY); REST STAGES YELLOW", true);
  DrawPanel(pic, balls, "MAXBALL", false);
  DrawPanel(pic, points, "MAXPOINT (THREE STARS)", false);
  // The asked share goes first, so the measured curve and its dots lie on top.
  Series(
      pic, win, stages, [](const MadeStage& s) { return s.curve.winShare; }, kTarget, false);
  Series(
      pic, win, stages,
      [](const MadeStage& s) { return s.runs ? static_cast<double>(s.wins) / s.runs : 0.0; }, kWin,
      true);
  Series(
      pic, balls, stages, [](const MadeStage& s) { return s.maxBall; }, kBalls, true);
  Series(
      pic, points, stages, [](const MadeStage& s) { return s.maxPoint; }, kPoints, true);
  pic.Print(left + width / 2 - 60, 975, "STAGE NUMBER", kInk);
  return pic;
}

}  // namespace tools

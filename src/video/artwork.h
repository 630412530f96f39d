// Artwork: a backdrop added under the game's picture and an overlay, a
// coloured film the picture is seen through.  Pictures come from PNG files in
// the artwork directory or, for overlays, from lists of rectangles and discs.
// While either exists, artwork_apply composes each drawn frame into
// art_screen, which the UI and the display show instead of the screen bitmap.
#pragma once

#include <cstdint>

struct HostBitmap;

struct ArtworkRecord {
  HostBitmap* prepared;         // what is shown: the picture, or the overlay where the game is black
  HostBitmap* full_brightness;  // the overlay colours at full value
  HostBitmap* alpha;            // opacity 0-255 per pixel
  HostBitmap* source;           // the picture as 15-bit colours (32-bit pixels at depth 32)
  int32_t pen_base;             // depth 16: first of the 32768 pens of the 5-5-5 cube
  uint32_t* blend_words;        // per pixel: m << 24 | m * (alpha >> 3) / 31 << 16 | colour
};

// One overlay piece; a list ends with an entry whose x0 is negative.
struct OverlayPiece {
  int32_t x0;  // discs: centre x
  int32_t x1;  // discs: radius
  int32_t y0;  // discs: centre y
  int32_t y1;  // OVERLAY_DISC_MIX, OVERLAY_DISC_OVER, else a rectangle's bottom edge (inclusive)
  uint8_t red, green, blue;
  uint16_t alpha;  // OVERLAY_ALPHA_DEFAULT stands for 24
};

constexpr int32_t OVERLAY_DISC_MIX = -1;
constexpr int32_t OVERLAY_DISC_OVER = -2;
constexpr uint16_t OVERLAY_ALPHA_DEFAULT = 0xFFFF;

extern ArtworkRecord* backdrop_art;
extern ArtworkRecord* overlay_art;
extern HostBitmap* art_screen;

// Backdrop blend, then overlay blend, of the game bitmap into dest.
void artwork_apply(HostBitmap* dest, HostBitmap* game, int full_refresh);
// Frees art_screen and both records.
void artwork_close();

void artwork_load_backdrop(const char* name, int pen_base);
void artwork_load_overlay(const char* name, int pen_base);
void artwork_overlay_from_pieces(const OverlayPiece* pieces, int pen_base);
void artwork_load_at_screen_size(ArtworkRecord** record, const char* name, int pen_base);
void artwork_load_sized(ArtworkRecord** record, const char* name, int pen_base, int width, int height);
void overlay_pieces_scale(OverlayPiece* pieces, int width, int height);
// 1 when the PNG has a "Screen" text: out = image width, image height, then
// the text's min x, max x, min y, max y.
int artwork_screen_location(const char* name, int out[6]);

// The PNG as an image bitmap at the screen depth and, when it has
// transparency, an alpha bitmap (else *alpha is null).  1 on success.
int artwork_load_png(const char* name, HostBitmap** image, HostBitmap** alpha);
void artwork_from_png(const char* name, int pen_base, int width, int height, ArtworkRecord** record);
// Width and height in game coordinates.  On failure *record stays null.
void artwork_record_create(int width, int height, ArtworkRecord** record);
void artwork_record_free(ArtworkRecord* record);
void artwork_overlay_prepare(ArtworkRecord* record);
void artwork_overlay_blend(HostBitmap* dest, HostBitmap* game);
void artwork_backdrop_blend(HostBitmap* dest, HostBitmap* game);
void artwork_mix_shape(ArtworkRecord* record, HostBitmap* colour, HostBitmap* alpha, int x, int y);
// A 2r x 2r bitmap (game coordinates) of the background with a disc of
// colour; null when r is not positive or memory runs out.
HostBitmap* artwork_disc(int r, uint32_t colour, uint32_t background);

// Every picture the game loads, each drawn by one function at the size and layout the game samples.
#pragma once
#include <memory>

#include "canvas.h"

// Every drawing the content manifest names, in its group's namespace: group_pictures::drawing() is
// defined in the group's file, group_pictures.cpp.
#define PICTURE(slot, number, file, failure, group, drawing, ...) \
  namespace group##_pictures {                                    \
    std::unique_ptr<Canvas> drawing();                            \
  }
#include "shell/content_manifest.def"

// Shared drawing used by several groups.
// Bright line art with a dark halo: strokes the current path twice.
void GlowStroke(cairo_t* cr, Rgb colour, double width, double halo);
// Fills a rectangle with opaque black: the backing of pictures drawn additively.
void FillBlack(cairo_t* cr, double x, double y, double w, double h);
// A block of the given code filling the 40 x 40 box at (x, y), as on the field.
void DrawBlock(cairo_t* cr, int code, double x, double y);
// The launcher barrel in its 40 x 100 box, pivot at (20, 50), pointing up.
void DrawBarrel(cairo_t* cr);
// Maps a box drawn in screen pixels (w x h) onto a texture cell, for cells shown stretched.
void MapCell(cairo_t* cr, double cellX, double cellY, double cellW, double cellH, double shownW, double shownH);

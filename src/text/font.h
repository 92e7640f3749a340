// font.h: Font draws one line of CP932 text onto a device context or a drawable
// surface, with an optional one-pixel drop shadow and a double-struck bold.
// Its whole state is one FontDesc.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/device_context.h"
#include "text/font_desc.h"

class DrawSurface;

class Font {
 public:
  Font();
  virtual ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // 0; 3 for a null context or text.
  virtual int DrawText(DeviceContext* dc, int x, int y, const char* text);
  // 0 or the first error: 3 for null arguments, 23 without a device context.
  virtual int DrawTextOnSurface(DrawSurface* surface, int x, int y, const char* text);
  // Fills the given record (not necessarily this Font's) with the defaults; 3 for null.
  virtual int SetDefaults(FontDesc* desc);
  virtual void Reset();
  // Copies the whole record: 3 for null, 8 when its size field is not 76.
  virtual int SetDesc(const FontDesc* desc);
  virtual void SetSize(int height);
  virtual void SetSizeWH(int width, int height);
  virtual void SetFace(const char* text);
  virtual void SetItalic(int value);
  virtual void SetBold(int value);
  virtual void SetShadow(int value);
  virtual void SetColor(uint32_t colorref);
  virtual void SetShadowColor(uint32_t colorref);
  virtual FontDesc* GetDesc();

 private:
  std::unique_ptr<FontDesc> desc_;
};

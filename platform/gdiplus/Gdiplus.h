// Our GDI+ subset in one include, as the program includes it.
#pragma once

#include "platform/gdiplus/Bitmap.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/ImageAttributes.h"
#include "platform/gdiplus/ImageCodec.h"

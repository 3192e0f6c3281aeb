// Owners of cairo surfaces and regions, shared by the drawing layer and the window manager above it.
// cairo types are named by their struct tags so that this header needs none of cairo's headers.
#pragma once

#include <memory>

struct _cairo_surface;
struct _cairo_region;

namespace qv {

struct SurfaceDeleter { void operator()(_cairo_surface* s) const; };
struct RegionDeleter { void operator()(_cairo_region* r) const; };
using SurfacePtr = std::unique_ptr<_cairo_surface, SurfaceDeleter>;
using RegionPtr = std::unique_ptr<_cairo_region, RegionDeleter>;

}  // namespace qv

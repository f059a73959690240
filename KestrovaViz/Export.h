#pragma once
// Marks what the sphere library (KestrovaViz) offers the code that links it: its public classes, free functions and
// variables. The library builds with hidden symbols (cmake/Layers.cmake), so what is not marked (detail::, Private/,
// file-local helpers, inline members) stays inside it. A test seam is marked too, and named as one.
#define KESTROVA_VIZ_API __attribute__((visibility("default")))

#pragma once

// The polygon triangulator a mesh is made with.
enum class Triangulation { Advanced = 0, Legacy = 1 };

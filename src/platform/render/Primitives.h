#pragma once
// Unit primitive meshes in one vertex colour, centred on the origin:
// cube 1 m, sphere 1 m across, capsule and cylinder 2 m tall and 1 m across
// (along Y), plane 10 x 10 m facing up.
#include <memory>

#include "platform/core/math/Color.h"
#include "platform/render/Mesh.h"

namespace ty::Primitives {

std::shared_ptr<Mesh> Cube(Color color = Color::white());
std::shared_ptr<Mesh> Sphere(Color color = Color::white(), int segments = 24);
std::shared_ptr<Mesh> Capsule(Color color = Color::white(), int segments = 24);
std::shared_ptr<Mesh> Cylinder(Color color = Color::white(), int segments = 24);
std::shared_ptr<Mesh> Plane(Color color = Color::white(), int subdivisions = 10);
// A box with the given size; handy for walls and ground slabs.
std::shared_ptr<Mesh> Box(Vector3 size, Color color = Color::white());
// A ring 1 m across its tube's centre line, lying flat (around Y); `thickness` is the
// tube's diameter in metres.
std::shared_ptr<Mesh> Torus(Color color = Color::white(), float thickness = 0.1f,
                            int segments = 48);

}  // namespace ty::Primitives

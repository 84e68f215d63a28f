#include "engine/render/WorldDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

std::string PathOf(const Transform& t) {
    std::string path = t.entity()->name;
    for (const Transform* p = t.parent(); p; p = p->parent()) path = p->entity()->name + "/" + path;
    return path;
}

void Grow(Vec3& lo, Vec3& hi, bool& has, const Mat4& model, const MeshKey& key) {
    const Vec3 half = MeshHalfExtents(key);
    const Vec3 c = model.Column(3);
    Vec3 e;
    for (int row = 0; row < 3; ++row) {
        float s = 0;
        for (int col = 0; col < 3; ++col) s += std::fabs(model.at(row, col)) * (col == 0 ? half.x : col == 1 ? half.y : half.z);
        (row == 0 ? e.x : row == 1 ? e.y : e.z) = s;
    }
    if (!has) {
        lo = c - e;
        hi = c + e;
        has = true;
    } else {
        lo = Vec3::Min(lo, c - e);
        hi = Vec3::Max(hi, c + e);
    }
}

bool SameLook(const WorldBatch& a, const WorldBatch& b) {
    return a.mesh == b.mesh && a.unlit == b.unlit && a.grey == b.grey && a.castShadows == b.castShadows;
}

}  // namespace

Mat4 WorldDrawList::WorldMatrix(const Transform& t) {
    const Mat4 local = Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    const Transform* p = t.parent();
    return p ? WorldMatrix(*p) * local : local;
}

void WorldDrawList::Clear() {
    instances.clear();
    opaque.clear();
    blendedBatches.clear();
    texts.clear();
    blended.clear();
    opaqueCandidates_.clear();
    blendedCandidates_.clear();
    hasBounds = false;
}

void WorldDrawList::Build(const Mat4& view) {
    Clear();
    for (Renderer* r : Renderer::all()) {
        if (!r->visible || !r->IsRunning()) continue;
        const Material& mat = *r->sharedMaterial();
        Candidate c;
        c.layer = Renderer::SortingLayerIndex(r->sortingLayerName);
        c.order = r->sortingOrder;
        c.queue = mat.renderQueue;
        const Mat4 world = WorldMatrix(*r->transform());
        c.depth = view.MultiplyPoint(world.Column(3)).z;
        if (auto* m = dynamic_cast<MeshRenderer*>(r)) {
            auto shape = MeshShapeFromName(m->mesh);
            Color color = Multiply(m->color, mat.color);
            bool unlit = m->unlit || mat.unlit;
            if (!shape) {
                if (reported_.insert(PathOf(*r->transform()) + "|" + m->mesh).second)
                    Log::Error("MeshRenderer on '{}': unknown mesh '{}' (known: Box, RoundedBox, Cylinder, Capsule, "
                               "Sphere, Cone, Wedge, Quad, Disc); drawn as a magenta box",
                               PathOf(*r->transform()), m->mesh);
                shape = MeshShape::Box;
                color = kPlaceholderColor;
                unlit = true;
            }
            const PlacedShape placed = PlaceShape(*shape, m->size, m->radius);
            c.batch.mesh = placed.key;
            c.batch.unlit = unlit;
            c.batch.grey = mat.grey;
            c.batch.castShadows = m->castShadows;
            c.instance.model = world * Mat4::Scale(placed.scale);
            c.instance.color = color;
            const Color e = m->emission;
            c.instance.emission = {e.r + mat.emission.r, e.g + mat.emission.g, e.b + mat.emission.b, 0};
            const bool isBlended = color.a < 0.999f || mat.renderQueue >= Material::kTransparentQueue;
            (isBlended ? blendedCandidates_ : opaqueCandidates_).push_back(c);
        } else if (auto* t = dynamic_cast<TextMesh*>(r)) {
            if (t->text.empty()) continue;
            c.isText = true;
            const float s = t->worldUnitsPerPixel;
            c.text.text = t;
            c.text.model = world * Mat4::Scale({s, s, s});
            c.text.color = Multiply(t->color, mat.color);
            blendedCandidates_.push_back(c);
        }
    }

    std::stable_sort(opaqueCandidates_.begin(), opaqueCandidates_.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.batch.mesh, a.batch.unlit, a.batch.grey, a.batch.castShadows) <
               std::tie(b.batch.mesh, b.batch.unlit, b.batch.grey, b.batch.castShadows);
    });
    for (const Candidate& c : opaqueCandidates_) {
        const auto at = static_cast<uint32_t>(instances.size());
        instances.push_back(c.instance);
        Grow(boundsMin, boundsMax, hasBounds, c.instance.model, c.batch.mesh);
        if (!opaque.empty() && SameLook(opaque.back(), c.batch)) {
            ++opaque.back().instanceCount;
        } else {
            WorldBatch b = c.batch;
            b.firstInstance = at;
            b.instanceCount = 1;
            opaque.push_back(b);
        }
    }

    std::stable_sort(blendedCandidates_.begin(), blendedCandidates_.end(), [](const Candidate& a, const Candidate& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.depth > b.depth;  // far first
    });
    bool lastWasBatch = false;
    for (const Candidate& c : blendedCandidates_) {
        if (c.isText) {
            texts.push_back(c.text);
            blended.push_back({true, static_cast<uint32_t>(texts.size() - 1)});
            lastWasBatch = false;
            continue;
        }
        const auto at = static_cast<uint32_t>(instances.size());
        instances.push_back(c.instance);
        if (lastWasBatch && SameLook(blendedBatches.back(), c.batch)) {
            ++blendedBatches.back().instanceCount;
        } else {
            WorldBatch b = c.batch;
            b.firstInstance = at;
            b.instanceCount = 1;
            blendedBatches.push_back(b);
            blended.push_back({false, static_cast<uint32_t>(blendedBatches.size() - 1)});
        }
        lastWasBatch = true;
    }
}

}  // namespace engine

#include "engine/render/WorldDrawList.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/ScalarMath.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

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
        for (int col = 0; col < 3; ++col)
            s += std::fabs(model.at(row, col)) * (col == 0 ? half.x : col == 1 ? half.y : half.z);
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
    return a.mesh == b.mesh && a.unlit == b.unlit && a.grey == b.grey && a.castShadows == b.castShadows &&
           a.moving == b.moving;
}

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

// world * Scale(s), without the multiply.
Mat4 ScaledColumns(const Mat4& world, const Vec3& s) {
    Mat4 m = world;
    for (int row = 0; row < 4; ++row) {
        m.at(row, 0) *= s.x;
        m.at(row, 1) *= s.y;
        m.at(row, 2) *= s.z;
    }
    return m;
}

}  // namespace

Mat4 WorldDrawList::WorldMatrix(const Transform& t) {
    return t.worldMatrix();
}

void WorldDrawList::Clear() {
    instances.clear();
    opaque.clear();
    blendedBatches.clear();
    texts.clear();
    blended.clear();
    opaqueCandidates_.clear();
    blendedCandidates_.clear();
    opaqueKeys_.clear();
    blendedOrder_.clear();
    hasBounds = false;
}

void WorldDrawList::Build(const Mat4& view, float pixelsPerUnit) {
    Clear();
    for (Renderer* r : Renderer::all()) {
        if (!r->visible || r->kind() == Renderer::Kind::Other || !r->IsRunning()) continue;
        if (r->kind() == Renderer::Kind::Text && static_cast<const TextMesh*>(r)->text.empty()) continue;
        const Material& mat = *r->sharedMaterial();
        Candidate c;
        c.layer = r->sortingLayerIndex();
        c.order = r->sortingOrder;
        c.queue = mat.renderQueue;
        uint64_t stamp = 0;
        const Mat4& world = r->transform()->worldMatrix(stamp);
        c.depth = view.MultiplyPoint(world.Column(3)).z;
        if (r->kind() == Renderer::Kind::Mesh) {
            const auto* m = static_cast<const MeshRenderer*>(r);
            const MeshRenderer::Placement& placed = m->placement();
            Color color = Multiply(m->color, mat.color);
            bool unlit = m->unlit || mat.unlit;
            if (!placed.known) {
                if (!placed.reported) {
                    m->MarkReported();
                    if (reported_.insert(PathOf(*r->transform()) + "|" + m->mesh).second)
                        Log::Error(
                            "MeshRenderer on '{}': unknown mesh '{}' (known: Box, RoundedBox, Cylinder, "
                            "Capsule, Sphere, Cone, Wedge, Quad, Disc); drawn as a magenta box",
                            PathOf(*r->transform()), m->mesh);
                }
                color = kPlaceholderColor;
                unlit = true;
            }
            c.instance.model = ScaledColumns(world, placed.placed.scale);
            c.batch.mesh = placed.placed.key;
            c.meshIndex = placed.meshIndex;
            if (pixelsPerUnit > 0 && placed.placed.key.shape != MeshShape::Box)
                c.batch.mesh = m->DetailedKey(c.instance.model, stamp, pixelsPerUnit, c.meshIndex);
            c.batch.unlit = unlit;
            c.batch.grey = mat.grey;
            c.batch.castShadows = m->castShadows;
            c.batch.moving = m->StillFrames(stamp) < kStillFrames;
            c.instance.color = color;
            const Color e = m->emission;
            c.instance.emission = {e.r + mat.emission.r, e.g + mat.emission.g, e.b + mat.emission.b, 0};
            const bool isBlended = color.a < 0.999f || mat.renderQueue >= Material::kTransparentQueue;
            if (isBlended) c.batch.moving = false;  // casts no shadow, and must not split a blended run
            (isBlended ? blendedCandidates_ : opaqueCandidates_).push_back(c);
        } else {
            const auto* t = static_cast<const TextMesh*>(r);
            c.isText = true;
            const float s = t->worldUnitsPerPixel;
            c.text.text = t;
            c.text.model = ScaledColumns(world, {s, s, s});
            c.text.color = Multiply(t->color, mat.color);
            blendedCandidates_.push_back(c);
        }
    }

    // Opaque: by mesh and look, in renderer order within each; the key's low half is the candidate.
    for (size_t i = 0; i < opaqueCandidates_.size(); ++i) {
        const Candidate& c = opaqueCandidates_[i];
        const uint64_t look = (static_cast<uint64_t>(c.meshIndex) << 4) | (c.batch.unlit ? 8u : 0u) |
                              (c.batch.grey ? 4u : 0u) | (c.batch.castShadows ? 2u : 0u) |
                              (c.batch.moving ? 1u : 0u);
        opaqueKeys_.push_back(look << 32 | i);
    }
    std::sort(opaqueKeys_.begin(), opaqueKeys_.end());
    uint64_t still = 0;
    for (const uint64_t key : opaqueKeys_) {
        const Candidate& c = opaqueCandidates_[static_cast<uint32_t>(key)];
        const auto at = static_cast<uint32_t>(instances.size());
        instances.push_back(c.instance);
        Grow(boundsMin, boundsMax, hasBounds, c.instance.model, c.batch.mesh);
        if (c.batch.castShadows && !c.batch.unlit && !c.batch.moving) {
            still = Mix(still, key >> 32);
            for (float f : c.instance.model.m) still = Mix(still, math::FloatBits(f));
        }
        if (!opaque.empty() && SameLook(opaque.back(), c.batch)) {
            ++opaque.back().instanceCount;
        } else {
            WorldBatch b = c.batch;
            b.firstInstance = at;
            b.instanceCount = 1;
            opaque.push_back(b);
        }
    }
    stillCastersSignature = still;
    // The batches themselves go in the order of their mesh keys, whatever order the keys were met in.
    std::sort(opaque.begin(), opaque.end(), [](const WorldBatch& a, const WorldBatch& b) {
        return std::tie(a.mesh, a.unlit, a.grey, a.castShadows, a.moving) <
               std::tie(b.mesh, b.unlit, b.grey, b.castShadows, b.moving);
    });

    for (uint32_t i = 0; i < blendedCandidates_.size(); ++i) blendedOrder_.push_back(i);
    std::sort(blendedOrder_.begin(), blendedOrder_.end(), [&](uint32_t ia, uint32_t ib) {
        const Candidate& a = blendedCandidates_[ia];
        const Candidate& b = blendedCandidates_[ib];
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.depth != b.depth) return a.depth > b.depth;  // far first
        return ia < ib;
    });
    bool lastWasBatch = false;
    for (const uint32_t index : blendedOrder_) {
        const Candidate& c = blendedCandidates_[index];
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

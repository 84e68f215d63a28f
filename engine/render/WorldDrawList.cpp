#include "engine/render/WorldDrawList.h"

#include <algorithm>
#include <cassert>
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

// How far ahead of the renderer at hand its pieces are asked for (see Build).
constexpr size_t kAheadObject = 12, kAheadEntity = 9, kAheadTransform = 6;

template <size_t Size>
void PrefetchBytes(const void* p) {
    const auto* bytes = static_cast<const char*>(p);
    for (size_t at = 0; at < Size; at += 64) __builtin_prefetch(bytes + at);
    __builtin_prefetch(bytes + Size - 1);  // the last line, when the start is not on a line
}

// Without reading it: the larger of the two kinds (a prefetch past a smaller one is harmless).
void PrefetchObject(const Renderer* r) {
    PrefetchBytes<std::max(sizeof(MeshRenderer), sizeof(TextMesh))>(r);
}

void PrefetchTransform(const Renderer* r) {
    PrefetchBytes<sizeof(Transform)>(r->placedTransform());
    __builtin_prefetch(r->sharedMaterial().get());
}

#ifndef NDEBUG
// running() must name exactly the renderers that can draw, in the order of all(); walked side by side,
// as a steady frame allocates nothing.
void CheckRunningList() {
    const std::vector<Renderer*>& all = Renderer::all();
    const std::vector<Renderer*>& running = Renderer::running();
    size_t at = 0;
    for (const Renderer* r : running) {
        if (r->destroyed()) continue;
        while (at < all.size() && !all[at]->IsRunning()) ++at;
        assert(at < all.size() && all[at] == r);
        ++at;
    }
    while (at < all.size() && !all[at]->IsRunning()) ++at;
    assert(at == all.size());
}
#endif

}  // namespace

Mat4 WorldDrawList::WorldMatrix(const Transform& t) {
    return t.worldMatrix();
}

void WorldDrawList::Clear() {
    instances.clear();
    ClearBatches();
}

void WorldDrawList::ClearBatches() {
    opaque.clear();
    blendedBatches.clear();
    texts.clear();
    blended.clear();
    opaqueShapes_.clear();
    shapeBatches_.clear();
    blendedCandidates_.clear();
    opaqueKeys_.clear();
    blendedOrder_.clear();
    hasBounds = false;
}

void WorldDrawList::Build(const Mat4& view, float pixelsPerUnit) {
    ClearBatches();
    // While the opaque shapes come in the same looks as last frame, each instance goes straight to
    // last frame's slot; at the first that differs the rest go through the sort below.
    const size_t expected = lastKeys_.size();
    instances.resize(expected);
    bool sameKeys = true;
    uint64_t still = 0;
#ifndef NDEBUG
    CheckRunningList();
#endif
    const std::vector<Renderer*>& running = Renderer::running();
    const size_t count = running.size();
    for (size_t i = 0; i < count; ++i) {
        // Most of this loop's time is waiting for memory: a renderer, its object (whose parent link
        // the world stamp reads), its transform and material are each somewhere else. Asking for them
        // a few renderers ahead, each stage once the pointer to it has arrived, lets those waits overlap.
        if (i + kAheadObject < count) PrefetchObject(running[i + kAheadObject]);
        if (i + kAheadEntity < count) PrefetchBytes<sizeof(Entity)>(running[i + kAheadEntity]->entity());
        if (i + kAheadTransform < count) PrefetchTransform(running[i + kAheadTransform]);
        Renderer* r = running[i];
        if (!r->visible || r->kind() == Renderer::Kind::Other || r->destroyed()) continue;
        if (r->kind() == Renderer::Kind::Text && static_cast<const TextMesh*>(r)->text.empty()) continue;
        const Material& mat = *r->sharedMaterial();
        Transform* const placedOn = r->placedTransform();
        const uint64_t stamp = placedOn->worldStamp();
        if (r->kind() == Renderer::Kind::Mesh) {
            const auto* m = static_cast<const MeshRenderer*>(r);
            const MeshRenderer::Placement& placed = m->PlacedInWorld(stamp);
            Color color = Multiply(m->color, mat.color);
            bool unlit = m->unlit || mat.unlit;
            if (!placed.known) {
                if (!placed.reported) {
                    m->MarkReported();
                    if (reported_.insert(PathOf(*placedOn) + "|" + m->mesh).second)
                        Log::Error(
                            "MeshRenderer on '{}': unknown mesh '{}' (known: Box, RoundedBox, Cylinder, "
                            "Capsule, Sphere, Cone, Wedge, Quad, Disc); drawn as a magenta box",
                            PathOf(*placedOn), m->mesh);
                }
                color = kPlaceholderColor;
                unlit = true;
            }
            WorldBatch batch;
            batch.mesh = placed.placed.key;
            uint32_t meshIndex = placed.meshIndex;
            if (pixelsPerUnit > 0 && placed.placed.key.shape != MeshShape::Box)
                batch.mesh = m->DetailedKey(placed.model, stamp, pixelsPerUnit, meshIndex);
            batch.unlit = unlit;
            batch.grey = mat.grey;
            batch.castShadows = m->castShadows;
            batch.moving = m->StillFrames(stamp) < kStillFrames;
            const Color e = m->emission;
            const Color emission{e.r + mat.emission.r, e.g + mat.emission.g, e.b + mat.emission.b, 0};
            if (color.a < 0.999f || mat.renderQueue >= Material::kTransparentQueue) {
                Candidate& c = blendedCandidates_.emplace_back();
                c.layer = r->sortingLayerIndex();
                c.order = r->sortingOrder;
                c.queue = mat.renderQueue;
                c.depth = view.MultiplyPoint(placed.model.Column(3)).z;
                c.batch = batch;
                c.batch.moving = false;  // casts no shadow, and must not split a blended run
                c.instance = {placed.model, color, emission};
                continue;
            }
            // Opaque: by mesh and look, in renderer order within each; the key's low half is the shape.
            const uint64_t look = (static_cast<uint64_t>(meshIndex) << 4) | (batch.unlit ? 8u : 0u) |
                                  (batch.grey ? 4u : 0u) | (batch.castShadows ? 2u : 0u) |
                                  (batch.moving ? 1u : 0u);
            const size_t n = opaqueKeys_.size();
            const uint64_t key = look << 32 | n;
            opaqueKeys_.push_back(key);
            shapeBatches_.push_back(batch);
            if (sameKeys && n < expected && lastKeys_[n] == key) {
                instances[slotOf_[n]] = {placed.model, color, emission};
            } else {
                if (sameKeys) {
                    sameKeys = false;
                    for (size_t j = 0; j < n; ++j) opaqueShapes_.push_back(instances[slotOf_[j]]);
                }
                opaqueShapes_.push_back({placed.model, color, emission});
            }
            // The box and the still casters' signature here, while the record is at hand; the
            // signature in renderer order, which moves as any still caster joins, leaves or moves.
            if (!hasBounds) {
                boundsMin = placed.boundsMin;
                boundsMax = placed.boundsMax;
                hasBounds = true;
            }
            // Plain compares: Vec3::Min's library calls cost more than the rest of the loop.
            boundsMin.x = placed.boundsMin.x < boundsMin.x ? placed.boundsMin.x : boundsMin.x;
            boundsMin.y = placed.boundsMin.y < boundsMin.y ? placed.boundsMin.y : boundsMin.y;
            boundsMin.z = placed.boundsMin.z < boundsMin.z ? placed.boundsMin.z : boundsMin.z;
            boundsMax.x = placed.boundsMax.x > boundsMax.x ? placed.boundsMax.x : boundsMax.x;
            boundsMax.y = placed.boundsMax.y > boundsMax.y ? placed.boundsMax.y : boundsMax.y;
            boundsMax.z = placed.boundsMax.z > boundsMax.z ? placed.boundsMax.z : boundsMax.z;
            if (batch.castShadows && !batch.unlit && !batch.moving)
                still = Mix(Mix(still, look), placed.modelHash);
        } else {
            const auto* t = static_cast<const TextMesh*>(r);
            const Mat4& world = placedOn->worldMatrix();
            Candidate& c = blendedCandidates_.emplace_back();
            c.layer = r->sortingLayerIndex();
            c.order = r->sortingOrder;
            c.queue = mat.renderQueue;
            c.depth = view.MultiplyPoint(world.Column(3)).z;
            c.isText = true;
            const float s = t->worldUnitsPerPixel;
            c.text.text = t;
            c.text.model = ScaledColumns(world, {s, s, s});
            c.text.color = Multiply(t->color, mat.color);
        }
    }
    stillCastersSignature = still;

    if (sameKeys && opaqueKeys_.size() == expected) {
        // The same shapes in the same looks: every instance is in its slot and the batches stand.
        opaque = lastOpaque_;
    } else {
        if (sameKeys)  // fewer shapes, all matching so far
            for (size_t j = 0; j < opaqueKeys_.size(); ++j) opaqueShapes_.push_back(instances[slotOf_[j]]);
        lastKeys_ = opaqueKeys_;
        std::sort(opaqueKeys_.begin(), opaqueKeys_.end());
        slotOf_.resize(opaqueKeys_.size());
        instances.clear();
        instances.reserve(opaqueKeys_.size() + blendedCandidates_.size());
        for (const uint64_t key : opaqueKeys_) {
            const auto shape = static_cast<uint32_t>(key);
            const auto at = static_cast<uint32_t>(instances.size());
            slotOf_[shape] = at;
            instances.push_back(opaqueShapes_[shape]);
            const WorldBatch& batch = shapeBatches_[shape];
            if (!opaque.empty() && SameLook(opaque.back(), batch)) {
                ++opaque.back().instanceCount;
            } else {
                WorldBatch b = batch;
                b.firstInstance = at;
                b.instanceCount = 1;
                opaque.push_back(b);
            }
        }
        // The batches themselves go in the order of their mesh keys, whatever order the keys were met in.
        std::sort(opaque.begin(), opaque.end(), [](const WorldBatch& a, const WorldBatch& b) {
            return std::tie(a.mesh, a.unlit, a.grey, a.castShadows, a.moving) <
                   std::tie(b.mesh, b.unlit, b.grey, b.castShadows, b.moving);
        });
        lastOpaque_ = opaque;
    }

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

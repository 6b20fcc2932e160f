#include "game/effects/SmoothNormals.h"

#include "engine/core/ArgumentNullException.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/effects/NormalSolver.h"

void SmoothNormals::CopyMesh(const engine::Mesh* source, engine::Mesh* destination) {
    if (!source) throw engine::ArgumentNullException("source");
    if (!destination) throw engine::ArgumentNullException("destination");
    if (source == destination) return;
    destination->Clear();
    destination->name = source->name;
    destination->SetVertices(source->Vertices());
    destination->SetSubMeshCount(source->SubMeshCount());
    for (int s = 0; s < source->SubMeshCount(); ++s) {
        destination->SetIndices(source->GetIndices(s), s, source->GetTopology(s));
    }
    destination->SetUv(source->Uv());
    destination->SetUv2(source->Uv2());
    destination->SetTangents(source->Tangents());
    destination->SetNormals(source->Normals());
    destination->SetColors32(source->Colors32());
    // The drawer culls by the bounds: a copy without them would vanish.
    destination->SetBounds(source->GetBounds());
}

void SmoothNormals::Awake() {
    for (engine::MeshFilter* filter : GetGameObject()->GetComponentsInChildren<engine::MeshFilter>()) {
        // A filter with nothing to show has nothing to smooth.
        if (!filter->sharedMesh) continue;
        mfs.emplace_back(filter);
        originalMeshes.push_back(filter->sharedMesh);
        auto copy = std::make_shared<engine::Mesh>();
        CopyMesh(filter->sharedMesh.get(), copy.get());
        _copies.push_back(copy);
        filter->sharedMesh = std::move(copy);
    }
    Smooth();
    // The angle the copies were smoothed at: the first frame smooths again only if it changed
    // since.
    _lastAngle = angle;
}

void SmoothNormals::Update() {
    if (!engine::Approximately(angle, _lastAngle)) Smooth();
    _lastAngle = angle;
}

void SmoothNormals::Smooth() {
    // A filter given another mesh since keeps it untouched: it may be shared.
    for (std::size_t i = 0; i < mfs.size(); ++i) {
        if (mfs[i] && mfs[i]->sharedMesh == _copies[i]) NormalSolver::RecalculateNormals(*_copies[i], angle);
    }
}

void SmoothNormals::OnDestroy() {
    for (std::size_t i = 0; i < mfs.size(); ++i) {
        if (mfs[i]) mfs[i]->sharedMesh = originalMeshes[i];
    }
    mfs.clear();
    originalMeshes.clear();
    _copies.clear();
}

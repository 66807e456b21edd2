// qvxParticleManager: runs up to 100 particle systems spawned from info
// records and deletes each one once its emitter has stopped and its last
// particle has died.
#pragma once

#include <memory>
#include <vector>

#include "helpers/qvxParticleSystem.h"

class qvxParticleManager {
public:
    static constexpr int kMaxSystems = 100;

    qvxParticleManager() = default;
    virtual ~qvxParticleManager() = default;  // deletes every system
    qvxParticleManager(const qvxParticleManager&) = delete;
    qvxParticleManager& operator=(const qvxParticleManager&) = delete;

    // A new system from `info`, fired at (x, y) with the manager's offset;
    // null when 100 systems run already. The manager owns it.
    qvxParticleSystem* SpawnSystem(const qvxParticleSystemInfo& info, float x, float y);
    // Updates every system; those stopped with no particle left are deleted.
    void Update(float dt);
    void Render();
    // Whether `system` is still one of the manager's systems.
    bool IsAlive(const qvxParticleSystem* system) const;
    // Sets the drawing offset of every system, and of those spawned later.
    void Transpose(float x, float y);
    void GetTransposition(float* x, float* y) const;
    void KillSystem(qvxParticleSystem* system);
    void KillAll();

    int Count() const { return static_cast<int>(m_systems.size()); }

private:
    // Removes slot i: the last system takes its place.
    void RemoveAt(size_t i);

    float m_tx = 0.0f, m_ty = 0.0f;
    std::vector<std::unique_ptr<qvxParticleSystem>> m_systems;
};

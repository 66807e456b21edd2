/*
 * Holds each system in a unique_ptr, so removing it from the vector deletes it; a pointer returned
 * by SpawnSystem becomes invalid then, and IsAlive tells whether it still is. Removal swaps the
 * last system into the freed slot, so the order of systems is not kept.
 */
#include "helpers/qvxParticleManager.h"

qvxParticleSystem* qvxParticleManager::SpawnSystem(const qvxParticleSystemInfo& info, float x, float y) {
    // The limit is checked before anything is created, so a full manager allocates nothing.
    if (Count() >= kMaxSystems) return nullptr;
    auto system = std::make_unique<qvxParticleSystem>(info);
    system->FireAt(x, y);
    system->Transpose(m_tx, m_ty);
    m_systems.push_back(std::move(system));
    return m_systems.back().get();
}

void qvxParticleManager::RemoveAt(size_t i) {
    // Example: with A, B, C, RemoveAt(0) moves C into slot 0 and pops, leaving C, B.
    if (i + 1 != m_systems.size()) m_systems[i] = std::move(m_systems.back());
    m_systems.pop_back();
}

void qvxParticleManager::Update(float dt) {
    size_t i = 0;
    while (i < m_systems.size()) {
        qvxParticleSystem& system = *m_systems[i];
        system.Update(dt);
        if (system.GetAge() == qvxParticleSystem::kStopped && system.GetParticlesAlive() == 0) {
            // The system moved into this slot is processed next.
            RemoveAt(i);
            continue;
        }
        ++i;
    }
}

void qvxParticleManager::Render() {
    for (auto& system : m_systems) system->Render();
}

bool qvxParticleManager::IsAlive(const qvxParticleSystem* system) const {
    for (const auto& own : m_systems)
        if (own.get() == system) return true;
    return false;
}

void qvxParticleManager::Transpose(float x, float y) {
    m_tx = x;
    m_ty = y;
    for (auto& system : m_systems) system->Transpose(x, y);
}

void qvxParticleManager::GetTransposition(float* x, float* y) const {
    if (x) *x = m_tx;
    if (y) *y = m_ty;
}

void qvxParticleManager::KillSystem(qvxParticleSystem* system) {
    for (size_t i = 0; i < m_systems.size(); ++i) {
        if (m_systems[i].get() == system) {
            RemoveAt(i);
            return;
        }
    }
}

void qvxParticleManager::KillAll() { m_systems.clear(); }

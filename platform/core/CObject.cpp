/*
 * Answers type tests by following the chain of class records from an object's own record up to
 * CObject's.
 */
#include "platform/core/CObject.h"

const CRuntimeClass CObject::classCObject = {"CObject", nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return RUNTIME_CLASS(CObject);
}

bool CObject::IsKindOf(const CRuntimeClass* rtc) const {
    return GetRuntimeClass()->IsDerivedFrom(rtc);
}

CObject* CRuntimeClass::CreateObject() const {
    return m_createObject != nullptr ? m_createObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_baseClass) {
        // Records are compared by address, not name, and a class counts as derived from itself.
        if (c == base) {
            return true;
        }
    }
    return false;
}

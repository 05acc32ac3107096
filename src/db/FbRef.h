#pragma once

#include <firebird/Interface.h>
#include <type_traits>
#include <utility>

// Owns one reference to a Firebird interface (attachment, transaction,
// statement, result set, blob, metadata, metadata builder, provider, xpb
// builder). The destructor gives the reference back -- release(), or
// dispose() for the disposable builders -- and never throws.
//
// The calls that end an object (close, commit, rollback, free, detach)
// consume the reference when they succeed, so the wrapper forgets the object
// only then; when they fail it keeps it, and the destructor releases it.
template <typename T>
class FbRef {
public:
    FbRef() noexcept = default;
    explicit FbRef(T* object) noexcept : FObject(object) {}
    ~FbRef() { Reset(); }
    FbRef(const FbRef&) = delete;
    FbRef& operator=(const FbRef&) = delete;
    FbRef(FbRef&& other) noexcept : FObject(std::exchange(other.FObject, nullptr)) {}
    FbRef& operator=(FbRef&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.FObject, nullptr));
        return *this;
    }

    T* Get() const noexcept { return FObject; }
    T* operator->() const noexcept { return FObject; }
    explicit operator bool() const noexcept { return FObject != nullptr; }

    // Gives the reference held back now and holds object instead.
    void Reset(T* object = nullptr) noexcept
    {
        if (T* old = std::exchange(FObject, object))
            Drop(old);
    }
    // Forgets the object without giving anything back: the client library
    // already released it (the transaction a COMMIT statement ended).
    void Forget() noexcept { FObject = nullptr; }

    void Close(Firebird::ThrowStatusWrapper& status)
    {
        if (FObject) {
            FObject->close(&status);
            FObject = nullptr;
        }
    }
    void Commit(Firebird::ThrowStatusWrapper& status)
    {
        if (FObject) {
            FObject->commit(&status);
            FObject = nullptr;
        }
    }
    void Rollback(Firebird::ThrowStatusWrapper& status)
    {
        if (FObject) {
            FObject->rollback(&status);
            FObject = nullptr;
        }
    }
    void Free(Firebird::ThrowStatusWrapper& status)
    {
        if (FObject) {
            FObject->free(&status);
            FObject = nullptr;
        }
    }
    void Detach(Firebird::ThrowStatusWrapper& status)
    {
        if (FObject) {
            FObject->detach(&status);
            FObject = nullptr;
        }
    }

private:
    static void Drop(T* object) noexcept
    {
        if constexpr (std::is_base_of_v<Firebird::IDisposable, T>)
            object->dispose();
        else
            object->release();
    }

    T* FObject = nullptr;
};

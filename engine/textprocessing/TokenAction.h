#pragma once
// Edits a token grammar makes to the text before a token, after it, or to the
// token itself.

#include <cstdint>
#include <memory>
#include <vector>

#include "VNUnicodeString.h"

namespace TextProc {

class TokenActionIfc {
public:
    virtual ~TokenActionIfc() = default;
    // Edits the text in place.
    virtual void apply(VNUnicodeString& text) const = 0;
};

// An edit made n times in a row.
class RepeatableAction : public TokenActionIfc {
public:
    // Rule sets arrive with language packs; a higher count than this is
    // refused when they are read, so no pack can make one edit run for ages.
    static constexpr uint32_t maxRepeat = 16;

    explicit RepeatableAction(uint32_t n = 1) : n(n) {}

    void setN(uint32_t count) { n = count; }
    uint32_t getN() const { return n; }

    void apply(VNUnicodeString& text) const override;
    virtual void applyImpl(VNUnicodeString& text) const;

protected:
    uint32_t n;
};

template <typename T> class TargetPropertyExtension {
public:
    TargetPropertyExtension() = default;
    explicit TargetPropertyExtension(T target) : target(std::move(target)) {}

    const T& getTarget() const { return target; }
    void setTarget(T value) { target = std::move(value); }

protected:
    T target;
};

class DirectionalPropertyExtension {
public:
    enum Dir { Forward = 0, Backward = 1 };

    explicit DirectionalPropertyExtension(Dir direction = Forward) : direction(direction) {}

    Dir getDirection() const { return direction; }
    void setDirection(Dir value) { direction = value; }

protected:
    Dir direction;
};

// Forward puts the target in front of the text, Backward after it.
class InsertAction : public RepeatableAction,
                     public TargetPropertyExtension<VNUnicodeString>,
                     public DirectionalPropertyExtension {
public:
    InsertAction(const VNUnicodeString& target, uint32_t repeat, Dir direction);
    void applyImpl(VNUnicodeString& text) const override;
};

// Forward removes every leading repetition of the target's first code unit,
// Backward every trailing one; an empty target stands for white space
// (space, tab, line feed, carriage return).
class DeleteAction : public RepeatableAction,
                     public TargetPropertyExtension<VNUnicodeString>,
                     public DirectionalPropertyExtension {
public:
    DeleteAction(const VNUnicodeString& target, uint32_t repeat, Dir direction);
    void applyImpl(VNUnicodeString& text) const override;
};

// Replaces every grapheme of the text that equals one entry of `from` by `to`.
class ReplaceCharAction : public TokenActionIfc {
public:
    ReplaceCharAction() = default;
    ReplaceCharAction(std::vector<VNUnicodeString> from, VNUnicodeString to);

    const std::vector<VNUnicodeString>& getFrom() const { return from; }
    const VNUnicodeString& getTo() const { return to; }

    void apply(VNUnicodeString& text) const override;

private:
    std::vector<VNUnicodeString> from;
    VNUnicodeString to;
};

class TokenActionFactory {
public:
    // InsertAction and DeleteAction.
    template <typename T>
    static std::shared_ptr<TokenActionIfc> getNew(const VNUnicodeString& target, uint32_t repeat,
                                                  DirectionalPropertyExtension::Dir direction) {
        return std::make_shared<T>(target, repeat, direction);
    }

    // ReplaceCharAction.
    template <typename T>
    static std::shared_ptr<TokenActionIfc> getNew(const std::vector<VNUnicodeString>& from,
                                                  const VNUnicodeString& to) {
        return std::make_shared<T>(from, to);
    }
};

} // namespace TextProc

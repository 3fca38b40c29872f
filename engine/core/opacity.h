#pragma once
// Anything with an opacity (sprite renderers, images, labels, opacity groups) implements this, so
// fades and effects treat them alike.

namespace engine {

class IOpacity {
public:
    virtual ~IOpacity() = default;
    virtual float Opacity() const = 0;
    virtual void SetOpacity(float alpha) = 0;
};

}  // namespace engine

#pragma once

#include <cstdint>

/// The platform-neutral renderer's base: the generic renderer that the kernel puts in
/// gData.renderer when the platform gave none. It keeps the viewport layout and draws nothing, so
/// the engine runs without a device. Lives from start-up to shutdown. Main thread; dt in seconds.
class Renderer_Z {
public:
    static constexpr int kMaxViewports = 4;

    Renderer_Z() = default;
    virtual ~Renderer_Z();
    Renderer_Z(const Renderer_Z&) = delete;
    Renderer_Z& operator=(const Renderer_Z&) = delete;

    /// Sets up the viewports for a screen of that size; false ends start-up with this
    /// manager's fatal message.
    virtual bool Init(int32_t width, int32_t height);
    /// Lays the screen out for count viewports (1 to 4); viewports 0 to count - 1 are drawn.
    virtual void SetSplitType(int32_t count);
    /// Opens the frame's packet lists.
    virtual void BeginRender();
    /// Draws every viewport.
    virtual void Draw(float dt);
    /// Closes, renders and presents the frame.
    virtual void EndRender(float dt);
    virtual void WaitForRetrace(float dt);
    /// Finishes the pending packet lists so that resources can be freed.
    virtual void FlushFrame();
    /// Stops the renderer's threads and flushes; called before the renderer is deleted.
    virtual void Close();
    /// The renderer's own measure of the last frame, 0 or less for none: -1 here.
    virtual float GetFrameTime();

    int32_t ViewportCount() const { return viewportCount; }
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }

protected:
    int32_t viewportCount = 0;
    int32_t width = 0;
    int32_t height = 0;
};

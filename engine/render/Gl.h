#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <optional>
#include <string>
#include <utility>

namespace engine::gl {

// The renderer's thin layer over GL 3.3 core (OpenGL ES 3.0 in a browser): a few owning handles (program,
// buffer, vertex array, texture, framebuffer) that free their object when they go, and nothing hidden. All
// state is set by the caller for each draw; nothing here remembers what is bound.
//
//   gl::Program p;
//   if (!p.Build(vertexSource, fragmentSource, &error)) ...;
//   glUseProgram(p.id()); glUniform1i(p.Uniform("uTex"), 0);
//
// Every handle must die while its GL context is current.

template <void (*Free)(GLuint)>
class Handle {
public:
    Handle() = default;
    explicit Handle(GLuint id) : id_(id) {}
    Handle(Handle&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            Reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Reset(); }

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void Reset() {
        if (id_) Free(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

void FreeBuffer(GLuint id);
void FreeVertexArray(GLuint id);
void FreeTexture(GLuint id);
void FreeFramebuffer(GLuint id);
void FreeProgram(GLuint id);

class Buffer : public Handle<FreeBuffer> {
public:
    static Buffer Create();
    // Replaces the contents in a fresh store of the same capacity, grown only when the data outgrows it.
    void Upload(GLenum target, const void* data, size_t bytes);

private:
    using Handle::Handle;
    size_t capacity_ = 0;
};

class VertexArray : public Handle<FreeVertexArray> {
public:
    static VertexArray Create();

private:
    using Handle::Handle;
};

class Texture : public Handle<FreeTexture> {
public:
    static Texture Create();
    // An RGBA8 picture with linear filtering and clamped edges.
    void UploadRgba(int width, int height, const void* pixels);
    // One byte a pixel, sampled as red.
    void UploadCoverage(int width, int height, const void* pixels);
    // A rectangle of an uploaded texture written again (x, y from its top-left row as uploaded).
    void UpdateRgba(int x, int y, int width, int height, const void* pixels);
    void UpdateCoverage(int x, int y, int width, int height, const void* pixels);

private:
    using Handle::Handle;
};

class Framebuffer : public Handle<FreeFramebuffer> {
public:
    static Framebuffer Create();

private:
    using Handle::Handle;
};

class Program : public Handle<FreeProgram> {
public:
    // The sources start with "#version 330 core"; that line is swapped for the current context's
    // shading language (ShaderPrelude), so one source serves GL 3.3 and OpenGL ES 3.0.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
    GLint Uniform(const char* name) const { return glGetUniformLocation(id(), name); }
};

// The first lines of every shader for the context current now: "#version 330 core", or on OpenGL ES
// "#version 300 es" with the precisions ES leaves unset.
std::string ShaderPrelude();
// Tests: the ES dialect (true) or the desktop's (false) whatever the context; nullopt follows it. A
// desktop driver with ES 3 compatibility compiles both, so the browser's shaders are checked here.
void SetEsShadingForTesting(std::optional<bool> es);
// A shader source with its leading #version line (if any) replaced by `prelude`.
std::string WithPrelude(const char* source, const std::string& prelude);

}  // namespace engine::gl

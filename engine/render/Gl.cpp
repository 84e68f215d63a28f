/*
 * Creates, fills and frees the GL objects behind the owning handles, and turns shader source into
 * linked programs. The create functions hand a fresh id to a handle, whose destructor calls the
 * matching free function here. The upload and update methods bind their object first and leave it
 * bound, so a caller must expect that binding to have changed. Building a program runs in one
 * line: the prelude is chosen for the current context, swapped in for each source's version line,
 * both stages are compiled, and the linked result replaces the old program.
 */
#include "engine/render/Gl.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace engine::gl {

void FreeBuffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
void FreeVertexArray(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
void FreeTexture(GLuint id) {
    glDeleteTextures(1, &id);
}
void FreeFramebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}
void FreeProgram(GLuint id) {
    glDeleteProgram(id);
}

Buffer Buffer::Create() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return Buffer(id);
}

// Capacity grows to one and a half times the request: 1000 bytes into an empty buffer reserve
// 1500, a later 1400 keep that size, and 1600 raise it to 2400. It does not shrink.
void Buffer::Upload(GLenum target, const void* data, size_t bytes) {
    glBindBuffer(target, id());
    if (bytes > capacity_) capacity_ = bytes + bytes / 2;
    // A fresh store every time: the driver may still be drawing from the old one, and writing into it
    // would make us wait for that.
    glBufferData(target, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

VertexArray VertexArray::Create() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return VertexArray(id);
}

Texture Texture::Create() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return Texture(id);
}

void Texture::UploadRgba(int width, int height, const void* pixels) {
    glBindTexture(GL_TEXTURE_2D, id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Texture::UploadCoverage(int width, int height, const void* pixels) {
    glBindTexture(GL_TEXTURE_2D, id());
    // Rows are tightly packed bytes. Under GL's default alignment of 4, a picture 5 pixels wide
    // would be read as if each row took 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // No mipmaps are uploaded, and GL's default minifying filter needs them, so without this line
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Texture::UpdateRgba(int x, int y, int width, int height, const void* pixels) {
    glBindTexture(GL_TEXTURE_2D, id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void Texture::UpdateCoverage(int x, int y, int width, int height, const void* pixels) {
    glBindTexture(GL_TEXTURE_2D, id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, pixels);
}

Framebuffer Framebuffer::Create() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return Framebuffer(id);
}

namespace {
std::optional<bool> esShadingForTesting;
}  // namespace

void SetEsShadingForTesting(std::optional<bool> es) {
    esShadingForTesting = es;
}

std::string ShaderPrelude() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The override wins when set. Otherwise the version string decides, and a null one counts as
    // desktop GL.
    const bool es =
        esShadingForTesting ? *esShadingForTesting : version && std::strncmp(version, "OpenGL ES", 9) == 0;
    if (es)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

std::string WithPrelude(const char* source, const std::string& prelude) {
    std::string_view s(source);
    if (s.starts_with("#version")) {
        // A source that is a version line with no newline after it leaves nothing but the prelude.
        const size_t end = s.find('\n');
        s = end == std::string_view::npos ? std::string_view() : s.substr(end + 1);
    }
    return prelude + std::string(s);
}

namespace {
GLuint Compile(GLenum type, const char* source, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so that log.data() is still a valid empty string when the
        // driver reports no log.
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        if (error)
            *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

bool Program::Build(const char* vertexSource, const char* fragmentSource, std::string* error) {
    const std::string prelude = ShaderPrelude();
    GLuint vs = Compile(GL_VERTEX_SHADER, WithPrelude(vertexSource, prelude).c_str(), error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, WithPrelude(fragmentSource, prelude).c_str(), error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        if (error) *error = std::string("shader link: ") + log.data();
        glDeleteProgram(p);
        return false;
    }
    *this = Program();
    // Reached only after a successful link, so a failed build leaves the previous program in
    // place. The base is assigned directly because Program has no constructor that takes an id.
    static_cast<Handle&>(*this) = Handle(p);
    return true;
}

}  // namespace engine::gl

/*
 * Runs the device on one OpenGL context with a single framebuffer object and a single vertex
 * array, both bound in the constructor and left bound. Setters record targets, constants, the
 * current program and the stream; `prepareDraw` brings draw buffers, viewport and uniforms in line
 * with them right before a draw. A caller binds render target 0 first, since viewport, clip-space
 * mapping and scissor conversion take their size from it, then sets program and stream and draws.
 * Callers count rows from the top and GL from the bottom, so the scissor methods and `readTarget`
 * flip vertically.
 */
#include "GlDevice.h"

#include "GlslEmitter.h"

#define EGL_EGLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace gpu {

// Owns the EGL display and context. `open` fills it step by step, so the destructor has to cope
// with a half-built one: `display` is stored only after `eglInitialize` succeeded, and an unset
// display means there is nothing to undo.
struct GlDevice::Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    ~Context()
    {
        if (display == EGL_NO_DISPLAY)
            return;
        // A context that is still current is only marked for deletion, so it is released from the
        // thread first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT)
            eglDestroyContext(display, context);
        eglTerminate(display);
    }
};

struct GlDevice::Shader {
    GLuint program = 0;
    int outputs = 0;
    // Lists just the constants the linked program really uses; `prepareDraw` uploads these from
    // `constants_`.
    std::vector<std::pair<int, GLint>> constants;  // register, uniform location
    GLint targetSize = -1;
};

namespace {

// Matches whole words in a space-separated list: a hit must start the list or follow a space, and
// end at a space or the terminator. A longer name that merely begins with `name` is passed over
// and the search goes on behind it. A null list, which `eglQueryString` returns on failure, gives
// false.
bool hasExtension(const char* list, const char* name)
{
    const std::size_t length = std::strlen(name);
    for (const char* p = list; p && (p = std::strstr(p, name)); p += length)
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    return false;
}

// `eglGetError` reports on the latest EGL call and resets the code, so call this directly after
// the failing step.
std::string eglFailure(const char* step)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", step, eglGetError());
    return text;
}

GLuint compile(GLenum kind, const std::string& source, std::string* error)
{
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminator and may be 0; at least one byte is kept, and
    // `c_str()` below cuts the text at the first terminator.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    if (error)
        *error = "shader compilation failed: " + std::string(log.c_str());
    return 0;
}

struct FormatInfo {
    GLint internal;
    GLenum format;
    GLenum type;
};

// The three values have to suit each other for `glTexImage2D`. RGBA8 is described as BGRA bytes,
// the same layout that `fillBgra` uploads.
FormatInfo formatInfo(TargetFormat format)
{
    switch (format) {
    case TargetFormat::R32F: return {GL_R32F, GL_RED, GL_FLOAT};
    case TargetFormat::RG32F: return {GL_RG32F, GL_RG, GL_FLOAT};
    case TargetFormat::RGBA8: break;
    }
    return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
}

} // namespace

std::unique_ptr<GlDevice> GlDevice::open(std::string* error)
{
    const auto failWith = [&](const std::string& why) {
        if (error)
            *error = why;
        return std::unique_ptr<GlDevice>();
    };
    // Extensions of the EGL client itself are queried without a display, as none has been opened
    // yet.
    if (!hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
        return failWith("no surfaceless EGL platform");
    const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return failWith("no eglGetPlatformDisplayEXT");
    auto context = std::make_unique<Context>();
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        return failWith(eglFailure("eglGetPlatformDisplayEXT"));
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        return failWith(eglFailure("eglInitialize"));
    context->display = display;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    // The context is created without a config and made current without a surface; each needs its
    // own extension.
    if (!hasExtension(extensions, "EGL_KHR_surfaceless_context")
        || !hasExtension(extensions, "EGL_KHR_no_config_context"))
        return failWith("the display cannot make a context current without a surface");
    if (!eglBindAPI(EGL_OPENGL_API))
        return failWith(eglFailure("eglBindAPI"));
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    context->context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context->context == EGL_NO_CONTEXT)
        return failWith(eglFailure("eglCreateContext (OpenGL 3.3 core)"));
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context->context))
        return failWith(eglFailure("eglMakeCurrent"));

    // The constructor issues GL calls, so the context must already be current here. From now on
    // the device owns it, and a failing vertex shader tears down both.
    std::unique_ptr<GlDevice> device(new GlDevice(std::move(context)));
    std::string why;
    device->vertexShader_ = compile(GL_VERTEX_SHADER, fixedVertexGlsl(), &why);
    if (!device->vertexShader_)
        return failWith(why);
    return device;
}

// Expects a current context. The 224 constants start at zero, so `setConstant` accepts indexes 0
// to 223, and `targets_` gets one empty slot per colour attachment.
GlDevice::GlDevice(std::unique_ptr<Context> context)
    : context_(std::move(context))
    , constants_(224, Vec4{})
{
    glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS, &maxColorAttachments_);
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &maxDrawBuffers_);
    targets_.assign(static_cast<std::size_t>(maxColorAttachments_), 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // A core profile refuses attribute setup and draws without a bound vertex array.
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    // With depth test, culling, blending and dithering off, a draw writes the shader's result
    // whatever the winding, the depth or the previous content.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// The members destroyed afterwards hold plain GL names and make no GL calls, so they need no
// current context.
GlDevice::~GlDevice()
{
    // Destroying the context frees every object made on it.
    context_.reset();
}

unsigned GlDevice::createTexture(int width, int height, TargetFormat format)
{
    // Empties the error queue, so that the check below sees errors of this creation alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    const FormatInfo info = formatInfo(format);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, info.internal, width, height, 0, info.format, info.type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Only level 0 exists; capping the chain there keeps the texture complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A zero size is no GL error, hence the explicit test. It also guarantees that sizes in
    // `textureSizes_` are positive, which `prepareDraw` relies on.
    if (glGetError() != GL_NO_ERROR || width <= 0 || height <= 0) {
        glDeleteTextures(1, &texture);
        return 0;
    }
    textureSizes_[texture] = {width, height};
    return texture;
}

// Does nothing for an unknown texture or a wrong byte count; a 512 x 512 texture takes exactly
// 1048576 bytes. Like `createTexture` it binds on unit 0, so stage 0 must be set again afterwards.
void GlDevice::fillBgra(unsigned texture, const std::vector<std::uint8_t>& texels)
{
    const auto size = textureSizes_.find(texture);
    if (size == textureSizes_.end()
        || texels.size() != static_cast<std::size_t>(size->second.width) * size->second.height * 4)
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size->second.width, size->second.height, GL_BGRA,
                    GL_UNSIGNED_BYTE, texels.data());
}

void GlDevice::releaseTexture(unsigned texture)
{
    // Slots still holding the texture are emptied first, because GL may hand out the deleted name
    // again and `targets_` would then refer to a different texture.
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i] == texture)
            setRenderTarget(static_cast<int>(i), 0);
    textureSizes_.erase(texture);
    glDeleteTextures(1, &texture);
}

// `targets_` mirrors the framebuffer's attachments, so other methods can look up a target without
// asking GL.
bool GlDevice::setRenderTarget(int index, unsigned texture)
{
    if (index < 0 || index >= maxColorAttachments_)
        return false;
    targets_[index] = texture;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + index, GL_TEXTURE_2D, texture, 0);
    return true;
}

unsigned GlDevice::renderTarget(int index) const
{
    return index >= 0 && index < maxColorAttachments_ ? targets_[index] : 0;
}

void GlDevice::setTexture(int stage, unsigned texture)
{
    glActiveTexture(GL_TEXTURE0 + stage);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Unit 0 is made active again because `createTexture` and `fillBgra` bind to whichever unit is
    // active.
    glActiveTexture(GL_TEXTURE0);
}

void GlDevice::clear(const Vec4& colour)
{
    // `glClear` reaches just the selected draw buffers, and the last draw may have narrowed them
    // to its shader's outputs. After a one-output shader, targets 1 and up would keep their
    // content without this list.
    std::vector<GLenum> buffers;
    for (std::size_t i = 0; i < targets_.size() && static_cast<int>(i) < maxDrawBuffers_; ++i)
        buffers.push_back(targets_[i] ? GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i) : GL_NONE);
    glDrawBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    // The scissor box would limit the clear as well, so it is switched off for the call and then
    // restored.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}

unsigned GlDevice::createPixelShader(const ShaderProgram& program, std::string* error)
{
    return createPixelShader(emitGlsl(program), program, error);
}

// The handle is the position in `shaders_` plus one: the first program is stored at 0 and returned
// as 1, which leaves 0 for failure. Entries are never removed, so handles stay valid as long as
// the device.
unsigned GlDevice::createPixelShader(const std::string& glsl, const ShaderProgram& program, std::string* error)
{
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, glsl, error);
    if (!fragment)
        return 0;
    auto shader = std::make_unique<Shader>();
    shader->program = glCreateProgram();
    glAttachShader(shader->program, vertexShader_);
    glAttachShader(shader->program, fragment);
    glLinkProgram(shader->program);
    // The fragment shader stays attached and is freed together with the program.
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(shader->program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(shader->program, sizeof log, nullptr, log);
        glDeleteProgram(shader->program);
        if (error)
            *error = std::string("shader link failed: ") + log;
        return 0;
    }
    // `glUniform1i` acts on the program in use, so the new one is made current here and the
    // previous one restored below. Sampler sN reads unit N, the unit `setTexture` binds for stage
    // N.
    glUseProgram(shader->program);
    for (int sampler : program.samplers)
        glUniform1i(glGetUniformLocation(shader->program, ("s" + std::to_string(sampler)).c_str()), sampler);
    for (int c : program.externalConstants()) {
        // A constant that the linker dropped has location -1 and is left out.
        const GLint location = glGetUniformLocation(shader->program, ("c" + std::to_string(c)).c_str());
        if (location >= 0)
            shader->constants.emplace_back(c, location);
    }
    shader->targetSize = glGetUniformLocation(shader->program, "targetSize");
    shader->outputs = program.outputCount();
    shaders_.push_back(std::move(shader));
    glUseProgram(currentShader_ ? shaders_[currentShader_ - 1]->program : 0);
    return static_cast<unsigned>(shaders_.size());
}

// An unknown handle counts as 0 and unbinds the program, after which draws return false.
void GlDevice::setPixelShader(unsigned shader)
{
    currentShader_ = shader <= shaders_.size() ? shader : 0;
    glUseProgram(currentShader_ ? shaders_[currentShader_ - 1]->program : 0);
}

// Values belong to the device and not to a program, so they survive a change of shader. They reach
// GL at the next draw; an index out of range is ignored.
void GlDevice::setConstant(int index, const Vec4& value)
{
    if (index >= 0 && index < static_cast<int>(constants_.size()))
        constants_[index] = value;
}

unsigned GlDevice::createVertexBuffer(const std::vector<Vertex>& vertices)
{
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

// A buffer in use as the stream is detached first, so `stream_` never keeps a deleted name.
void GlDevice::releaseVertexBuffer(unsigned buffer)
{
    if (stream_ == buffer)
        setStream(0);
    glDeleteBuffers(1, &buffer);
}

// `glVertexAttribPointer` records the buffer bound at that moment, so the bind must come first.
// This also lets `createVertexBuffer` bind another buffer later without disturbing the stream.
void GlDevice::setStream(unsigned buffer)
{
    stream_ = buffer;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (!buffer) {
        for (GLuint i = 0; i < 3; ++i)
            glDisableVertexAttribArray(i);
        return;
    }
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    // `GL_BGRA` swaps the bytes into RGBA order and requires normalized unsigned bytes:
    // 0xFFFF0000, stored little-endian as 00 00 FF FF, arrives as opaque red (1, 0, 0, 1).
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, colour)));
    // Fetches the first of the six coordinate sets, at byte 20 (four floats and the colour); the
    // stride skips the rest.
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, tex)));
    for (GLuint i = 0; i < 3; ++i)
        glEnableVertexAttribArray(i);
}

// Gives 0 x 0 when target 0 is unbound, which `prepareDraw` takes as having no target.
void GlDevice::targetSize(int* width, int* height) const
{
    const auto size = textureSizes_.find(targets_.empty() ? 0 : targets_[0]);
    *width = size == textureSizes_.end() ? 0 : size->second.width;
    *height = size == textureSizes_.end() ? 0 : size->second.height;
}

bool GlDevice::prepareDraw()
{
    if (!currentShader_)
        return false;
    const Shader& shader = *shaders_[currentShader_ - 1];
    int width = 0, height = 0;
    targetSize(&width, &height);
    if (!width)
        return false;
    // Outputs beyond the bound targets are dropped, as a device without those targets does.
    std::vector<GLenum> buffers;
    // Output i goes to attachment i, and an empty slot discards it. With four outputs and targets
    // 0 and 2 bound, the list is attachment 0, none, attachment 2, none.
    for (int i = 0; i < shader.outputs && i < maxDrawBuffers_ && i < maxColorAttachments_; ++i)
        buffers.push_back(targets_[i] ? GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i) : GL_NONE);
    glDrawBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    glViewport(0, 0, width, height);
    // These uniform calls act on the current program, which `setPixelShader` has put in use.
    glUniform2f(shader.targetSize, static_cast<float>(width), static_cast<float>(height));
    for (const auto& [index, location] : shader.constants)
        glUniform4fv(location, 1, constants_[index].data());
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool GlDevice::drawTriangles(int firstVertex, int triangles)
{
    if (!prepareDraw())
        return false;
    glDrawArrays(GL_TRIANGLES, firstVertex, triangles * 3);
    return true;
}

// Inverse of `setScissor`. At height 512 a GL box with y 384 and height 128 gives top 512 - 384 -
// 128 = 0 and bottom 512 - 384 = 128.
Rect GlDevice::scissor() const
{
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    int width = 0, height = 0;
    targetSize(&width, &height);
    return {box[0], height - box[1] - box[3], box[0] + box[2], height - box[1]};
}

// GL wants the lower-left corner: at height 512, top 0 and bottom 128 become y 384 with height
// 128. The conversion happens once, so set the scissor again after binding a target 0 of another
// height.
void GlDevice::setScissor(const Rect& rect)
{
    int width = 0, height = 0;
    targetSize(&width, &height);
    glScissor(rect.left, height - rect.bottom, rect.right - rect.left, rect.bottom - rect.top);
}

void GlDevice::enableScissor(bool on)
{
    on ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
}

bool GlDevice::scissorEnabled() const
{
    return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

// Waits on a fence placed behind the commands issued so far, or falls back to `glFinish` when none
// can be made.
void GlDevice::flush()
{
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!fence) {
        glFinish();
        return;
    }
    for (;;) {
        // The flush bit sends the fence itself to the GPU; without it the wait might never end.
        // The timeout is one second in nanoseconds, and an expired wait is repeated; a signalled
        // fence or a failed wait ends the loop.
        const GLenum state = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000);
        if (state != GL_TIMEOUT_EXPIRED)
            break;
    }
    glDeleteSync(fence);
}

// Returns an empty vector when nothing is bound at `index`. Channels the format lacks read as 0
// for green and blue and 1 for alpha.
std::vector<Vec4> GlDevice::readTarget(int index) const
{
    const unsigned texture = renderTarget(index);
    const auto size = textureSizes_.find(texture);
    if (!texture || size == textureSizes_.end())
        return {};
    const int width = size->second.width, height = size->second.height;
    std::vector<Vec4> bottomUp(static_cast<std::size_t>(width) * height);
    glReadBuffer(GL_COLOR_ATTACHMENT0 + index);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, bottomUp.data());
    std::vector<Vec4> pixels(bottomUp.size());
    // Reverses the row order: with height 4, output row 0 comes from row 3 of the GL data.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width, width,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    return pixels;
}

} // namespace gpu

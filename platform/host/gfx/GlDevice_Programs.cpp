/*
 * Builds GL programs from the layer's shader sources and keeps the linked vertex and pixel pairs.
 * CreateProgram compiles one stage, on the owner thread or on a worker thread through the worker
 * context, and for a pixel program also records its samplers and constants. FindLinked later joins
 * the two programs that are set, links a pair the first time it is asked for and keeps the result
 * under both ids. UploadPixelConstants then copies the device's constant registers into the
 * uniforms of that pair. Tables that worker threads can reach are accessed under programLock.
 */
#include "platform/host/gfx/GlDevice.h"

#include "platform/host/gfx/GfxNames.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <vector>

namespace host {

namespace {

// In std140 this block is eight vec4, 128 bytes: the fixup, six planes, the alpha test.
// ApplyHostState fills a float[8][4] in the same order, so the two must change together.
const char kHostState[] =
    "layout(std140) uniform HostState { vec4 hostPosFixup; vec4 hostClipPlanes[6]; vec4 hostAlphaTest; };\n";

// HOST_VERTEX and HOST_PIXEL let a source that holds programs of both stages keep each stage's code
// to itself.
const char kVertexPrologue[] = "#version 330 core\n"
                               "#define HOST_VERTEX 1\n"
                               "layout(std140) uniform HostVertexConstants { vec4 c[256]; };\n"
                               "out float gl_ClipDistance[6];\n";

// Clip planes are tested in the layer's clip space, before the conventions are turned into GL's:
// x moves by one pixel in clip units (half a pixel on screen), y flips so that rows are stored
// top first and moves likewise, depth 0..w becomes -w..w.
const char kVertexEpilogue[] = "\nvoid main()\n{\n    %s();\n    vec4 p = gl_Position;\n"
                               "    for (int i = 0; i < 6; ++i)\n"
                               "        gl_ClipDistance[i] = dot(hostClipPlanes[i], p);\n"
                               "    gl_Position = vec4(p.x + hostPosFixup.x * p.w, hostPosFixup.y * p.w - p.y,\n"
                               "                       2.0 * p.z - p.w, p.w);\n}\n";

// The prologue has to open the compiled text, because GLSL accepts nothing but blanks and comments
// before #version. It declares the outputs, so a source assigns oColor0 to oColor3 without
// declaring them; the alpha test reads oColor0.
const char kPixelPrologue[] = "#version 330 core\n"
                              "#define HOST_PIXEL 1\n"
                              "layout(location = 0) out vec4 oColor0;\n"
                              "layout(location = 1) out vec4 oColor1;\n"
                              "layout(location = 2) out vec4 oColor2;\n"
                              "layout(location = 3) out vec4 oColor3;\n";

// The alpha test compares 8-bit alpha with the 8-bit reference, as the render state gives it.
const char kPixelEpilogue[] = "\nbool hostAlphaPasses(float alpha)\n{\n"
                              "    int a = int(floor(clamp(alpha, 0.0, 1.0) * 255.0 + 0.5));\n"
                              "    int r = int(hostAlphaTest.z);\n"
                              "    int f = int(hostAlphaTest.y);\n"
                              "    if (f == 1) return false;\n"
                              "    if (f == 2) return a < r;\n"
                              "    if (f == 3) return a == r;\n"
                              "    if (f == 4) return a <= r;\n"
                              "    if (f == 5) return a > r;\n"
                              "    if (f == 6) return a != r;\n"
                              "    if (f == 7) return a >= r;\n"
                              "    return true;\n}\n"
                              "void main()\n{\n    %s();\n"
                              "    if (hostAlphaTest.x != 0.0 && !hostAlphaPasses(oColor0.a))\n"
                              "        discard;\n}\n";

// The name is pasted into the epilogue as a function call, so it has to be a plain identifier:
// "psMain_2" passes, "2nd" and "a.b" do not.
bool IsEntryPointName(const std::string& word)
{
    // all_of holds for an empty range, so the empty name needs its own test, which also has to
    // come before word[0] is read.
    if (word.empty() || (word[0] >= '0' && word[0] <= '9'))
        return false;
    return std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Puts the entry point's name in place of the two characters "%s". The pattern must contain them:
// without a match, find gives npos and replace throws.
std::string Epilogue(const char* pattern, const std::string& entry)
{
    std::string text(pattern);
    const size_t at = text.find("%s");
    return text.replace(at, 2, entry);
}

bool IsSampler(GLenum type)
{
    return type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE || type == GL_SAMPLER_2D_SHADOW || type == GL_SAMPLER_3D;
}

/// Registers one element of a constant takes; 0 for types that are not constants.
uint32_t RegistersOf(GLenum type)
{
    // A matrix takes one register for each column, so a mat3 takes three although it uses three of
    // the four floats in each. Types that give 0, such as int and bool, get no register and
    // ReadPixelProgram passes over them.
    switch (type) {
    case GL_FLOAT:
    case GL_FLOAT_VEC2:
    case GL_FLOAT_VEC3:
    case GL_FLOAT_VEC4:
        return 1;
    case GL_FLOAT_MAT3:
        return 3;
    case GL_FLOAT_MAT4:
        return 4;
    default:
        return 0;
    }
}

// GL counts the terminating zero in the log length and reports 0 when there is no log. The buffer
// is therefore at least one character long, and the final resize cuts the text at its first zero.
std::string ProgramLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    log.resize(std::char_traits<char>::length(log.c_str()));
    return log;
}

/// Links a program; on failure the driver's log goes to log and the program is deleted.
bool LinkOrDelete(GLuint program, std::string& log)
{
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE)
        return true;
    // The log has to be read before the program is deleted, since it goes away with the program.
    log = ProgramLog(program);
    glDeleteProgram(program);
    return false;
}

/// Reads "aTexCoord3" as (TexCoord, 3).
bool ParseAttribute(const std::string& name, GfxDeclUsage& usage, uint32_t& index)
{
    // A usage whose name merely begins the attribute's name is no match: what follows the prefix
    // must be digits, or the search goes on with the next usage. Inputs that match nothing, such
    // as gl_VertexID, return false and LinkPair leaves them out.
    for (uint32_t u = 0; u <= static_cast<uint32_t>(GfxDeclUsage::Color); ++u) {
        const std::string prefix = std::string("a") + GfxName(static_cast<GfxDeclUsage>(u));
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size());
        // One or two digits are accepted, which also keeps stoul within range. The size test above
        // has already ruled out an empty string, which stoul would throw on.
        if (digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        usage = static_cast<GfxDeclUsage>(u);
        index = static_cast<uint32_t>(std::stoul(digits));
        return true;
    }
    return false;
}

} // namespace

GfxResult GlDevice::CompileShader(const GfxProgramCode& code, uint32_t& shader, std::string& log)
{
    const bool vertex = code.stage == GfxProgramStage::Vertex;
    // An entry point named "main" is renamed while the source is compiled, so that the device's own
    // main can call it.
    const bool namedMain = code.entryPoint == "main";
    // The order matters. The #define comes after the prologue and before the source, and the
    // #undef before the epilogue, or the device's own main would be renamed too. For the entry
    // point "main" the source then defines hostEntryMain and the epilogue calls it. The epilogues
    // begin with a newline, so a source whose last line is unfinished or a comment does not
    // swallow them.
    const std::string text = std::string(vertex ? kVertexPrologue : kPixelPrologue) + kHostState +
                             (namedMain ? "#define main hostEntryMain\n" : "") + code.text +
                             (namedMain ? "\n#undef main\n" : "") +
                             Epilogue(vertex ? kVertexEpilogue : kPixelEpilogue, namedMain ? "hostEntryMain" : code.entryPoint);
    shader = glCreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return GfxResult::Ok;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    log.assign(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    log.resize(std::char_traits<char>::length(log.c_str()));
    glDeleteShader(shader);
    // On failure the caller gets 0 and has nothing to delete; on success it owns the shader.
    shader = 0;
    return GfxResult::CompileError;
}

bool GlDevice::IsOwnerThread() const
{
    return std::this_thread::get_id() == ownerThread;
}

void GlDevice::DeleteProgramsReleasedElsewhere()
{
    std::vector<std::pair<uint32_t, uint32_t>> released;
    {
        // The list is swapped out under the lock and worked through after it, so other threads
        // wait for the swap alone and ResourceReleased runs without programLock held.
        const std::lock_guard<std::mutex> lock(programLock);
        released.swap(releasedElsewhere);
    }
    for (const auto& [id, shader] : released)
        ResourceReleased(GfxResourceKind::Program, id, shader);
}

GfxResult GlDevice::CreateProgram(const GfxProgramCode& code, std::unique_ptr<GfxProgram>& out, std::string& log)
{
    // Both outputs are cleared first, so no early return leaves a program or a log of an earlier
    // call behind.
    out.reset();
    log.clear();
    if (IsOwnerThread()) {
        DeleteProgramsReleasedElsewhere();
        return MakeProgram(code, out, log);
    }
    // There is one worker context, so worker threads take turns: the lock is held from binding it
    // until it is unbound and the function returns. The owner thread does not take this lock.
    const std::lock_guard<std::mutex> worker(workerLock);
    if (!context.BindWorker()) {
        log = "the worker context cannot be made current on this thread";
        return GfxResult::NotAvailable;
    }
    const GfxResult r = MakeProgram(code, out, log);
    // Another context sees a shared object as complete only once the commands that made it have.
    glFinish();
    context.UnbindWorker();
    return r;
}

// Touches no state of the device but the id counter and, under its lock, the pixel constant table:
// it also runs on worker threads.
GfxResult GlDevice::MakeProgram(const GfxProgramCode& code, std::unique_ptr<GfxProgram>& out, std::string& log)
{
    if (!IsEntryPointName(code.entryPoint) || code.text.empty())
        return GfxResult::InvalidCall;
    // Ownership of the shader moves in steps. CompileShader hands it over here, a failed
    // ReadPixelProgram makes this function delete it, and from the assignment to backendName on it
    // belongs to the program.
    uint32_t shader = 0;
    const GfxResult compiled = CompileShader(code, shader, log);
    if (compiled != GfxResult::Ok)
        return compiled;
    auto program = std::make_unique<GfxProgram>(Sink(), NewId(false), code.stage, code.entryPoint);
    std::vector<PixelUniform> uniforms;
    if (code.stage == GfxProgramStage::Pixel && !ReadPixelProgram(shader, *program, uniforms, log)) {
        glDeleteShader(shader);     // the program is dropped before it holds the shader
        return GfxResult::CompileError;
    }
    program->backendName = shader;
    if (code.stage == GfxProgramStage::Pixel) {
        // The entry is stored before the program is handed out, so LinkPair finds it for any pixel
        // program a caller can set. Vertex programs need none: their constants come through the
        // HostVertexConstants block.
        const std::lock_guard<std::mutex> lock(programLock);
        pixelUniforms[program->Id()] = std::move(uniforms);
    }
    out = std::move(program);
    return GfxResult::Ok;
}

// The pixel program is linked alone once to learn its samplers and constants; they get stages and
// registers in the driver's order, which the renderer then asks for by name.
bool GlDevice::ReadPixelProgram(uint32_t shader, GfxProgram& program, std::vector<PixelUniform>& uniforms,
                                std::string& log)
{
    const GLuint probe = glCreateProgram();
    glAttachShader(probe, shader);
    if (!LinkOrDelete(probe, log))
        return false;
    GLint count = 0;
    glGetProgramiv(probe, GL_ACTIVE_UNIFORMS, &count);
    // Registers are handed out without gaps. If the driver lists a float, a vec4[3] and a mat3 in
    // that order, they start at registers 0, 1 and 4, and nextRegister ends at 7.
    uint32_t nextRegister = 0;
    for (GLint i = 0; i < count; ++i) {
        const auto index = static_cast<GLuint>(i);
        GLint block = -1;
        glGetActiveUniformsiv(probe, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(probe, index, sizeof name, nullptr, &size, &type, name);
        std::string n(name);
        // Uniforms inside a block have an index of 0 or more and are fed from buffers. Names
        // beginning with "host" are kept for the device, so a shader's own uniform named that way
        // would not be listed either.
        if (block >= 0 || n.compare(0, 4, "host") == 0)
            continue;
        // GL reports an array under its first element, "tint[0]". The suffix is cut so that the
        // renderer can ask for "tint"; glGetUniformLocation takes either form.
        if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0)
            n.resize(n.size() - 3);
        if (IsSampler(type)) {
            // The stage is the number of samplers found before this one, so the first gets 0 and
            // the next 1.
            program.samplers.push_back({n, static_cast<uint32_t>(program.samplers.size())});
            continue;
        }
        const uint32_t per = RegistersOf(type);
        if (per == 0)
            continue;
        const uint32_t elements = static_cast<uint32_t>(std::max(size, 1));
        program.constants.push_back({n, nextRegister, per * elements});
        uniforms.push_back({n, type, elements, nextRegister, per});
        nextRegister += per * elements;
    }
    glDeleteProgram(probe);
    // The limits are tested once the totals are known. What was already written to program and
    // uniforms does not matter on failure, as MakeProgram drops both.
    if (nextRegister > kGfxPixelConstantRegisters || program.samplers.size() > kGfxMaxStages) {
        log = "pixel program uses more constant registers or samplers than the device has";
        return false;
    }
    return true;
}

GlDevice::Linked* GlDevice::FindLinked()
{
    if (vertexProgram == nullptr || pixelProgram == nullptr)
        return nullptr;
    const auto key = std::make_pair(vertexProgram->Id(), pixelProgram->Id());
    auto it = linkedPrograms.find(key);
    if (it == linkedPrograms.end()) {
        // A pair that fails to link is stored too, with program still 0. Later calls then return
        // nullptr at once instead of linking again for each draw; the log stays in lastLinkLog.
        Linked linked;
        LinkPair(*vertexProgram, *pixelProgram, linked);
        it = linkedPrograms.emplace(key, std::move(linked)).first;
    }
    return it->second.program != 0 ? &it->second : nullptr;
}

// Fills out for one pair and leaves the new program current. out.program is set last, so it stays
// as it was when the link fails, and FindLinked reads that as failure.
GfxResult GlDevice::LinkPair(GfxProgram& vertex, GfxProgram& pixel, Linked& out)
{
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex.backendName);
    glAttachShader(program, pixel.backendName);
    if (!LinkOrDelete(program, lastLinkLog))
        return GfxResult::CompileError;
    // These binding points must match those the buffers are bound to: 0 for the vertex constants,
    // 1 for the host state. A block the linked program does not have gives GL_INVALID_INDEX and is
    // skipped.
    const GLuint constants = glGetUniformBlockIndex(program, "HostVertexConstants");
    if (constants != GL_INVALID_INDEX)
        glUniformBlockBinding(program, constants, 0);
    const GLuint host = glGetUniformBlockIndex(program, "HostState");
    if (host != GL_INVALID_INDEX)
        glUniformBlockBinding(program, host, 1);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        Attribute a;
        if (ParseAttribute(name, a.usage, a.usageIndex)) {
            a.location = glGetAttribLocation(program, name);
            out.attributes.push_back(a);
        }
    }
    // glUniform1i writes to the current program, so the new one is made current before its
    // samplers are set. currentProgram is updated with it, or the device would believe the
    // previous program is still in use.
    glUseProgram(program);
    currentProgram = program;
    attributesDirty = true;     // the pair's inputs have locations of their own
    // Each sampler is pointed at the texture unit of its stage, the same number ApplyTextures adds
    // to GL_TEXTURE0. This belongs to the program and needs doing once.
    for (const GfxProgram::Sampler& s : pixel.samplers) {
        const GLint location = glGetUniformLocation(program, s.name.c_str());
        if (location >= 0)
            glUniform1i(location, static_cast<GLint>(s.stage));
    }
    std::vector<PixelUniform> uniforms;
    {
        // A worker thread may be adding to the table, so the list is copied under the lock and the
        // locations are looked up after it.
        const std::lock_guard<std::mutex> lock(programLock);
        const auto found = pixelUniforms.find(pixel.Id());
        if (found != pixelUniforms.end())
            uniforms = found->second;
    }
    for (const PixelUniform& u : uniforms)
        out.uniforms.push_back({u, glGetUniformLocation(program, u.name.c_str())});
    out.program = program;
    return GfxResult::Ok;
}

// The pair's program must be current, since the glUniform calls write to the current program. Each
// pair remembers the version it last received, because uniform values belong to a program: a pair
// that was idle while constants changed catches up here.
void GlDevice::UploadPixelConstants(Linked& linked)
{
    if (linked.uploadedConstants == pixelConstantsVersion)
        return;
    linked.uploadedConstants = pixelConstantsVersion;
    std::vector<float> packed;
    for (const LinkedUniform& lu : linked.uniforms) {
        const PixelUniform& u = lu.uniform;
        if (lu.location < 0)
            continue;
        // The table holds four floats to a register, so register 5 starts at float 20.
        const float* data = &pixelConstants[size_t{u.firstRegister} * 4];
        const auto n = static_cast<GLsizei>(u.elements);
        // A vec4 or a mat4 fills its registers completely, so the table is passed as it is. Each
        // register becomes one column of a mat4.
        if (u.type == GL_FLOAT_VEC4) {
            glUniform4fv(lu.location, n, data);
            continue;
        }
        if (u.type == GL_FLOAT_MAT4) {
            glUniformMatrix4fv(lu.location, n, GL_FALSE, data);
            continue;
        }
        // The other types take the leading components of each register they cover.
        const uint32_t width = u.type == GL_FLOAT ? 1 : u.type == GL_FLOAT_VEC2 ? 2 : 3;
        // GL wants these types tightly packed, so the unused floats are left out. A vec3[2] at
        // register 5 takes floats 20 to 22 and 24 to 26; a mat3 takes three from each of three
        // registers, nine in all.
        packed.clear();
        for (uint32_t r = 0; r < u.elements * u.registersPerElement; ++r)
            packed.insert(packed.end(), data + r * 4, data + r * 4 + width);
        if (u.type == GL_FLOAT)
            glUniform1fv(lu.location, n, packed.data());
        else if (u.type == GL_FLOAT_VEC2)
            glUniform2fv(lu.location, n, packed.data());
        else if (u.type == GL_FLOAT_VEC3)
            glUniform3fv(lu.location, n, packed.data());
        else
            glUniformMatrix3fv(lu.location, n, GL_FALSE, packed.data());
    }
}

} // namespace host

#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace vantage {

// A linked vertex + fragment shader pair. Sources carry no version line: it is
// added here, so the same sources build as GLSL 3.30 core or GLSL ES 3.00.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with `error` set when compiling or linking fails. `defines` are
    // lines ("#define LIT\n") put before both sources, for variants of one shader.
    bool build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error,
               std::string_view defines = {});
    void use() const;
    bool valid() const { return program_ != 0; }

    int uniform(const char* name);
    void set(const char* name, int v);
    void set(const char* name, float v);
    void set(const char* name, Vec2 v);
    void set(const char* name, Vec3 v);
    void set(const char* name, Vec4 v);
    void set(const char* name, const Mat4& m);

    // The shaders' first lines for the current context: desktop GL or ES.
    static const char* versionHeader();
    // Tells the driver no more shaders are coming for now, so it can free its
    // compiler's working data (Mesa's is some 6 MB); a later build makes it again.
    static void releaseCompiler();

private:
    uint32_t program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace vantage

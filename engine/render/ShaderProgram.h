#pragma once
// A linked GL program built from GLSL bodies that run on both desktop GL 3.3 and GLES 3.0: the
// version line (and the precision lines for ES) are put in front according to the current context.
// Used by engine/render and the UI's drawing. Needs a current GL context.

#include <string>

class Log;

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False on a compile or link error, which goes to the log with the program's name. `defines`
    // (lines like "#define X\n") go right after the version line of both shaders.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody, Log& log,
               const char* defines = "");
    unsigned Id() const { return _id; }
    // Asks GL where a uniform lives (-1 when the program has none by that name). A look-up in
    // the driver: done once after Build, never per draw.
    int Location(const char* name) const;
    // Forgets the GL name without deleting it (its context is gone).
    void Abandon() { _id = 0; }
    void Release();

private:
    unsigned _id = 0;
};

// The first lines every shader starts with on the current context.
std::string ShaderPrelude();

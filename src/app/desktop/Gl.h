#pragma once

#include <epoxy/gl.h>

#include <string>

namespace cs::desktop {

// A linked GL program from vertex and fragment bodies. The bodies keep to GLSL ES 3.00, and the
// version line that fits the context (desktop 3.3 core or ES 3.0) is put in front of them.
// Throws std::runtime_error with the compiler's log.
GLuint make_program(const char* name, const std::string& vertex_body, const std::string& fragment_body);

}  // namespace cs::desktop

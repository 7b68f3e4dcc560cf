// Shaders written for desktop GLSL 3.30 made right for OpenGL ES 3.0 (the browser's
// WebGL 2): the version line replaced by the ES one with the default precisions ES
// requires, the body kept as written, and desktop sources left alone.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/gl_api.h"

namespace hh {
namespace {

TEST(ShaderForContext, EsGetsItsVersionAndPrecisionsAndKeepsTheBody) {
    struct Case {
        const char* what;
        std::string source;
        std::string body;  // what must follow the prelude, unchanged
    };
    const std::string body = "layout(location = 0) in vec3 aPos;\nvoid main() { gl_Position = vec4(aPos, 1.0); }\n";
    const Case cases[] = {
        {"a 3.30 core shader", "#version 330 core\n" + body, body},
        {"a version line without a newline after it", "#version 330 core", ""},
        {"no version line", body, body},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string es = gl::ShaderForContext(c.source, true);
        EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u) << es;  // the first line, as GLSL requires
        EXPECT_EQ(es.find("330"), std::string::npos) << es;
        for (const char* p : {"precision highp float;", "precision highp int;", "precision highp sampler2DShadow;"})
            EXPECT_NE(es.find(p), std::string::npos) << p;
        ASSERT_GE(es.size(), c.body.size());
        EXPECT_EQ(es.substr(es.size() - c.body.size()), c.body);
        EXPECT_EQ(gl::ShaderForContext(c.source, false), c.source);  // desktop: as written
    }
}

}  // namespace
}  // namespace hh

/*
 * Streams per-frame data into shared GL buffers and issues the draws that read it. Instancing
 * takes two steps: a batch of runs is uploaded as one array of matrices, then each run is drawn
 * from the offset returned for it. A further upload replaces the array, so offsets hold only until
 * then. Picture rectangles stay listed after drawing, until they are cleared.
 */
#include "engine/render/render_device.h"

#include "engine/render/render_programs.h"

namespace hh {

RenderDevice::RenderDevice(RenderPrograms& programs) : programs_(programs) {
    glGenVertexArrays(1, &pictureVao_);
    glGenBuffers(1, &pictureVbo_);
    glBindVertexArray(pictureVao_);
    glBindBuffer(GL_ARRAY_BUFFER, pictureVbo_);
    glEnableVertexAttribArray(0);
    // The vertex array records this buffer as the source of attribute 0, so later refills need no
    // new pointer.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    glBindVertexArray(0);
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
}

RenderDevice::~RenderDevice() {
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &pictureVbo_);
    glDeleteVertexArrays(1, &pictureVao_);
    glDeleteVertexArrays(1, &emptyVao_);
}

std::vector<size_t> RenderDevice::UploadInstances(const std::vector<Run>& runs) {
    std::vector<size_t> first;
    instances_.clear();
    for (const Run& r : runs) {
        // Runs of 3 and 5 items start at 0 and 3; an empty run shares its offset with the next.
        first.push_back(instances_.size());
        for (const DrawItem* it : r) instances_.push_back(it->model);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(glm::mat4)), instances_.data(),
                 GL_STREAM_DRAW);
    return first;
}

void RenderDevice::DrawInstances(const GpuMesh& g, size_t first, size_t count) {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A mat4 attribute fills four locations, one per column. The run's start goes into the
    // pointer: with first = 3, column 1 begins at 3 * 64 + 16 = 208 bytes.
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(4 + c);
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(first * sizeof(glm::mat4) + c * sizeof(glm::vec4)));
        glVertexAttribDivisor(4 + c, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

void RenderDevice::AddPictureRect(glm::vec2 a, glm::vec2 b) {
    // Two triangles sharing the diagonal a-b, counter-clockwise when a is the lower left corner.
    pictureCorners_.insert(pictureCorners_.end(), {a, {b.x, a.y}, b, a, b, {a.x, b.y}});
}

void RenderDevice::DrawPicture(GLuint picture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    programs_.Present().Use();
    glBindVertexArray(pictureVao_);
    glBindBuffer(GL_ARRAY_BUFFER, pictureVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pictureCorners_.size() * sizeof(glm::vec2)),
                 pictureCorners_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pictureCorners_.size()));
    glBindVertexArray(0);
    boundTex_ = ~0u;  // the next lit pass binds its textures again
}

void RenderDevice::DrawFullScreenTriangle() {
    // A core profile context draws nothing without a bound vertex array, even when no attributes
    // are read.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace hh

// Materials: properties by name, their kinds, copies, and the change stamps a drawer uploads by.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/Errors.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Texture;
using engine::Vector4;
using ::testing::ElementsAre;

TEST(Material, PropertiesReadBackByNameAndKind) {
    // The two constructor strings are the shader and then the material's name, as the copy test
    // below reads them back.
    Material material("Dissolve", "guest skin");
    auto noise = std::make_shared<Texture>("noise", 4, 4);
    material.SetFloat("_Dissolve", 0.25f);
    material.SetColor("_EdgeColor", Color(1, 0.5f, 0, 1));
    material.SetVector("_Wind", Vector4(1, 2, 3, 4));
    material.SetTexture("_NoiseTex", noise);

    EXPECT_FLOAT_EQ(material.GetFloat("_Dissolve"), 0.25f);
    EXPECT_EQ(material.GetColor("_EdgeColor"), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(material.GetVector("_Wind"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(material.GetTexture("_NoiseTex"), noise);
    // The names come back sorted, not in the order they were set: _NoiseTex was set last but is
    // listed before _Wind.
    EXPECT_THAT(material.PropertyNames(), ElementsAre("_Dissolve", "_EdgeColor", "_NoiseTex", "_Wind"));
}

// Getters do not throw on a missing name or a wrong kind. They return zero, a clear colour, a zero
// vector or a null texture, so a caller that must tell "unset" from "zero" has to ask HasProperty
// or the Has call of that kind.
TEST(Material, AMissingPropertyOrOneOfAnotherKindReadsNeutralAndIsNotReported) {
    Material material;
    material.SetColor("_Tint", Color(1, 0, 0, 1));
    EXPECT_FALSE(material.HasProperty("_Dissolve"));
    EXPECT_EQ(material.GetFloat("_Dissolve"), 0.0f);
    EXPECT_EQ(material.GetColor("_Missing"), Color::Clear());
    EXPECT_EQ(material.GetVector("_Missing"), Vector4(0.0f));
    EXPECT_EQ(material.GetTexture("_Missing"), nullptr);

    EXPECT_TRUE(material.HasProperty("_Tint"));
    EXPECT_TRUE(material.HasColor("_Tint"));
    EXPECT_FALSE(material.HasFloat("_Tint"));
    EXPECT_EQ(material.GetFloat("_Tint"), 0.0f) << "a colour is not read as a float";

    // A name holds one value of one kind, so setting a float under a name that held a colour
    // replaces the colour instead of standing beside it.
    material.SetFloat("_Tint", 2.0f);  // the name now holds a float
    EXPECT_FALSE(material.HasColor("_Tint"));
    EXPECT_EQ(material.GetFloat("_Tint"), 2.0f);
}

TEST(Material, TheMainColourAndTextureAnswerToTheirPropertyNames) {
    Material material;
    // The main colour is white when nothing has set it, unlike a missing named colour, which reads
    // as clear.
    EXPECT_EQ(material.GetColor(), Color::White());
    material.SetColor("_Color", Color(0, 1, 0, 1));
    EXPECT_EQ(material.GetColor(), Color(0, 1, 0, 1));
    auto texture = std::make_shared<Texture>("bed", 2, 2);
    material.SetMainTexture(texture);
    EXPECT_EQ(material.GetTexture("_MainTex"), texture);
    EXPECT_TRUE(material.HasTexture("_MainTex"));
}

TEST(Material, ACopyIsIndependentAndUploadedOnItsOwn) {
    Material shared("Lit", "floor");
    shared.SetFloat("_Dissolve", 0.0f);
    shared.SetTransparent(true);
    Material copy(shared);
    EXPECT_EQ(copy.name, "floor");
    EXPECT_EQ(copy.Shader(), "Lit");
    EXPECT_TRUE(copy.IsTransparent());
    // The copy has the same content but its own stamp, so whatever was uploaded for the original
    // is not mistaken for the copy's once the two diverge.
    EXPECT_NE(copy.Version(), shared.Version());

    copy.SetFloat("_Dissolve", 1.0f);
    copy.SetColor(Color::Black());
    EXPECT_EQ(shared.GetFloat("_Dissolve"), 0.0f);
    EXPECT_EQ(shared.GetColor(), Color::White());
}

TEST(Material, EveryEditMovesTheStampAndReadsDoNot) {
    Material material;
    auto last = material.Version();
    // Setting a null main texture on a material that had none still counts as an edit: the stamp
    // follows the call, not a comparison of values.
    const std::function<void()> edits[] = {
        [&] { material.SetFloat("_Dissolve", 0.5f); },
        [&] { material.SetColor(Color::Black()); },
        [&] { material.SetVector("_V", Vector4(1.0f)); },
        [&] { material.SetShader("Unlit"); },
        [&] { material.SetRenderQueue(2450); },
        [&] { material.SetMainTexture(nullptr); },
        [&] {
            material.SetMainTextureOffset({0.5f, 0});
        },
    };
    // The reference stamp moves along after each edit, so every edit has to raise it by itself and
    // cannot pass on the strength of an earlier one.
    for (const auto& edit : edits) {
        edit();
        EXPECT_GT(material.Version(), last);
        last = material.Version();
    }
    (void)material.GetFloat("_Dissolve");
    EXPECT_EQ(material.Version(), last);
}

TEST(Texture, PixelsAreCheckedAgainstTheSize) {
    Texture texture("shadow", 2, 3);
    EXPECT_FALSE(texture.HasPixels());
    // A 2 x 3 texture needs exactly 6 pixels, so 5 are refused.
    EXPECT_THROW(texture.SetPixels(std::vector<engine::Color32>(5)), engine::MisuseError);
    // Writing a single pixel gives the texture its whole pixel array. Pixel (1, 2) lands at index
    // y * width + x = 2 * 2 + 1 = 5.
    texture.SetPixel(1, 2, {10, 20, 30, 40});
    EXPECT_TRUE(texture.HasPixels());
    EXPECT_EQ(texture.GetPixel(1, 2), engine::Color32(10, 20, 30, 40));
    EXPECT_EQ(texture.Pixels()[5], engine::Color32(10, 20, 30, 40)) << "rows from the bottom, x fastest";
    // Valid x runs from 0 to 1 here, so 2 is the first one out of range.
    EXPECT_THROW(texture.GetPixel(2, 0), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Texture("bad", -1, 1), engine::MisuseError);
}

}  // namespace

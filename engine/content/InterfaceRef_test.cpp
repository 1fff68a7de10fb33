/*
 * Follows a reference typed as an interface, rather than a component class, through template
 * decoding, instantiation and encoding.
 */
#include "engine/content/Fields.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

// A designer value may reference a component through an interface it implements.
class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual int Greeting() const = 0;
};

class Greeter final : public Component, public IGreeter {
public:
    int Greeting() const override { return 7; }
};

class Listener final : public Component {
public:
    static void Describe(Fields<Listener>& f) { f("m_greeter", &Listener::m_greeter); }
    Ref<IGreeter> m_greeter;
};

class InterfaceRefTest : public TestWorld {};

TEST_F(InterfaceRefTest, BindsCopiesAndDumpsAReferenceThroughAnInterface) {
    Content().Components().Register<Greeter>("Greeter");
    Content().Components().Register<Listener>("Listener");
    // The reference gives only the path "Child" and no component type, so it must bind to the
    // first component there that implements IGreeter.
    auto source = AddTemplate("pair", R"({"object": {"name": "Root",
        "components": [{"type": "Listener", "m_greeter": {"ref": "Child"}}],
        "children": [{"name": "Child", "components": [{"type": "Greeter"}]}]}})");
    ASSERT_TRUE(source);
    GameObject& copy = Instantiate(*source);
    const Listener* listener = copy.GetComponent<Listener>();
    ASSERT_NE(listener, nullptr);
    ASSERT_TRUE(listener->m_greeter);
    // The 7 can only come from Greeter, so the call shows that the interface pointer reaches the
    // component.
    EXPECT_EQ(listener->m_greeter->Greeting(), 7);

    const Json dumped = Codec<Ref<IGreeter>>::Encode(listener->m_greeter);
    // The expected component is found by walking the copy's tree, independently of the reference,
    // so the dump must name the copy's own Greeter.
    const auto* greeter = copy.GetTransform().GetChild(0)->GetGameObject().GetComponent<Greeter>();
    EXPECT_EQ(dumped["instance"], greeter->InstanceId());
}

}  // namespace
}  // namespace engine

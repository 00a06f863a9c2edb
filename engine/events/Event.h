#pragma once
// What a listener is handed with each call. Events live on the dispatcher's stack for the
// length of one dispatch: a handler may read them but must not keep them.
namespace engine {

class Event {
public:
    enum class Type { Touch, Keyboard, Custom };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Type getType() const { return _type; }

private:
    Type _type;
};

} // namespace engine

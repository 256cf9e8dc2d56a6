#pragma once
// The three frame-pass interfaces of controllers. The main controller calls Initialize on every
// controller once, on its first frame; Execute only on controllers that implement IExecute, every
// frame; LateExecute only on those that implement ILateExecute, after every Execute of the frame.

class IInitialize {
public:
    virtual ~IInitialize() = default;
    virtual void Initialize() = 0;
};

class IExecute {
public:
    virtual ~IExecute() = default;
    virtual void Execute() = 0;
};

class ILateExecute {
public:
    virtual ~ILateExecute() = default;
    virtual void LateExecute() = 0;
};

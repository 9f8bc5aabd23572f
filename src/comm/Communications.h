#pragma once

#include "comm/Connector.h"
#include "comm/ExchangeEngine.h"
#include "comm/ReceiveStateMachine.h"
#include "comm/SerialLink.h"

namespace rigwell {

class Clock;
class Dialogs;
class ExchangeWaitHost;
class PostQueue;
class SerialPortSystem;
class SettingsStore;
struct ReceiverIdentity;

// The communication objects of the program, wired together: the serial link feeds the receive
// state machine, whose results end the engine's exchanges, whose connect time-outs go to the
// connector, which parses identification replies into the identity. Page, directory and
// handshake takers are attached to the receiver by their owners.
class Communications {
public:
    Communications(SerialPortSystem& ports, Clock& clock, Dialogs& dialogs, SettingsStore& settings, PostQueue& posts,
                   ExchangeWaitHost& waitHost, ReceiverIdentity& identity)
        : link(ports, clock, dialogs, settings),
          engine(link, waitHost, posts, clock, identity),
          connector(link, engine, identity)
    {
        link.setReceiver(&receiver);
        receiver.setProgress(&link.progress());
        receiver.setControl(&engine);
        receiver.setIdentification(&connector);
        engine.setConnectLadder(&connector);
    }
    Communications(const Communications&) = delete;
    Communications& operator=(const Communications&) = delete;

    SerialLink link;
    ReceiveStateMachine receiver;
    ExchangeEngine engine;
    Connector connector;
};

}  // namespace rigwell

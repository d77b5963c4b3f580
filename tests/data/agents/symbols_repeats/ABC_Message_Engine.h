/* Lists message symbols, repeating MSG_B and pairing MSG_A with msg_a. */
enum ABC_Message_Engine
{
    MSG_A,
    MSG_B,
    msg_a,
    MSG_C ,
    MSG_B,
    MSG_D
};

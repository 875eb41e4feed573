#pragma once
// break: "widgets" is no engine room
